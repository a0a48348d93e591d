/*
 * Requests each privilege on its own, so one that the token lacks does not stop the ones after it.
 */
#include "ql/privileges.h"

#include "base/token_privilege.h"

namespace ql {

DWORD EnableHostPrivilege(const wchar_t* name) {
  DWORD error = ERROR_SUCCESS;
  EnableOwnPrivilege(name, &error);
  return error;
}

void EnableHostPrivileges() {
  EnableHostPrivilege(L"SeBackupPrivilege");
  EnableHostPrivilege(L"SeSecurityPrivilege");
  EnableHostPrivilege(L"SeProfileSingleProcessPrivilege");
  EnableHostPrivilege(L"SeDebugPrivilege");
}

}  // namespace ql
