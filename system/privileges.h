#pragma once
// Token privileges of this process.

#include <windows.h>

#include <string>

// Enables `privilege` in this process's token: 0 only when it is really enabled,
// 5 no token, 1300 not held, the lookup's code when the name is unknown (then
// nothing is adjusted), ERROR_PROC_NOT_FOUND without AdjustTokenPrivileges.
DWORD EnableTokenPrivilege(const std::string& privilege);
