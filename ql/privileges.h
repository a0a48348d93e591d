// Token privileges QL enables for itself at start.
#pragma once

#include <windows.h>

namespace ql {

// Enables the named privilege in QL's own token; returns ERROR_ACCESS_DENIED
// when the token cannot be opened, else GetLastError() right after the adjustment
// (ERROR_NOT_ALL_ASSIGNED when the token lacks the privilege).
DWORD EnableHostPrivilege(const wchar_t* name);

// Enables backup, security, single-process profiling and debug privileges, ignoring failures.
void EnableHostPrivileges();

}  // namespace ql
