#include "system/entry_points.h"
#include "system/os_env.h"
#include "system/win_handles.h"

DWORD EnableTokenPrivilege(const std::string& privilege) {
  TKernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, token.Put()))
    return ERROR_ACCESS_DENIED;

  TOKEN_PRIVILEGES privileges = {};
  if (!LookupPrivilegeValueA(nullptr, privilege.c_str(), &privileges.Privileges[0].Luid)) {
    DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_NO_SUCH_PRIVILEGE;
  }
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;

  // Bound by name so that a token without the privilege can be shown where every token holds it.
  using TAdjustTokenPrivileges =
      BOOL(WINAPI*)(HANDLE, BOOL, PTOKEN_PRIVILEGES, DWORD, PTOKEN_PRIVILEGES, PDWORD);
  auto adjust = BindEntry<TAdjustTokenPrivileges>("advapi32", "AdjustTokenPrivileges");
  if (adjust == nullptr) return ERROR_PROC_NOT_FOUND;
  // "Succeeded but not all assigned" is only visible through the last error.
  SetLastError(ERROR_SUCCESS);
  adjust(token.Get(), FALSE, &privileges, sizeof privileges, nullptr, nullptr);
  return GetLastError();
}
