#include "ql/privileges.h"

#include "ql/handles.h"

namespace ql {

DWORD EnableHostPrivilege(const wchar_t* name) {
  UniqueHandle token;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive())) {
    return ERROR_ACCESS_DENIED;
  }
  TOKEN_PRIVILEGES privileges = {};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  ::LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid);
  ::AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr);
  return ::GetLastError();
}

void EnableHostPrivileges() {
  EnableHostPrivilege(L"SeBackupPrivilege");
  EnableHostPrivilege(L"SeSecurityPrivilege");
  EnableHostPrivilege(L"SeProfileSingleProcessPrivilege");
  EnableHostPrivilege(L"SeDebugPrivilege");
}

}  // namespace ql
