#include "base/token_privilege.h"

#include "base/unique_handle.h"

namespace {

bool LookUpPrivilege(const char* name, LUID& luid) {
  return LookupPrivilegeValueA(nullptr, name, &luid) != FALSE;
}
bool LookUpPrivilege(const wchar_t* name, LUID& luid) {
  return LookupPrivilegeValueW(nullptr, name, &luid) != FALSE;
}

DWORD ErrorOrDefault(DWORD fallback) {
  const DWORD error = GetLastError();
  return error != ERROR_SUCCESS ? error : fallback;
}

template <typename Char>
DWORD EnablePrivilegeCode(const Char* name, TAdjustPrivilegesEntry adjust) {
  TKernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, token.Put()))
    return ERROR_ACCESS_DENIED;

  TOKEN_PRIVILEGES privileges = {};
  if (!LookUpPrivilege(name, privileges.Privileges[0].Luid)) return ErrorOrDefault(ERROR_NO_SUCH_PRIVILEGE);
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;

  if (adjust == nullptr) adjust = AdjustTokenPrivileges;
  // "Succeeded but not all assigned" shows only through the last error.
  SetLastError(ERROR_SUCCESS);
  if (!adjust(token.Get(), FALSE, &privileges, sizeof privileges, nullptr, nullptr))
    return ErrorOrDefault(ERROR_INVALID_FUNCTION);
  return GetLastError() == ERROR_NOT_ALL_ASSIGNED ? ERROR_NOT_ALL_ASSIGNED : ERROR_SUCCESS;
}

template <typename Char>
bool EnablePrivilege(const Char* name, DWORD* error, TAdjustPrivilegesEntry adjust) {
  const DWORD code = EnablePrivilegeCode(name, adjust);
  if (error != nullptr) *error = code;
  return code == ERROR_SUCCESS;
}

}  // namespace

bool EnableOwnPrivilege(const char* name, DWORD* error, TAdjustPrivilegesEntry adjust) {
  return EnablePrivilege(name, error, adjust);
}

bool EnableOwnPrivilege(const wchar_t* name, DWORD* error, TAdjustPrivilegesEntry adjust) {
  return EnablePrivilege(name, error, adjust);
}
