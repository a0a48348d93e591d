// Token privileges QL enables for itself at start.
#pragma once

#include <windows.h>

namespace ql {

// Enables the named privilege in QL's own token; 0 only when it is really
// enabled, else the error of EnableOwnPrivilege (base/token_privilege.h):
// ERROR_ACCESS_DENIED without a token, ERROR_NOT_ALL_ASSIGNED when the token lacks it.
DWORD EnableHostPrivilege(const wchar_t* name);

// Enables backup, security, single-process profiling and debug privileges, ignoring failures.
void EnableHostPrivileges();

}  // namespace ql
