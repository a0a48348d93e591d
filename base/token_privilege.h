#pragma once
// Enabling a privilege in the program's own token (both programs do it at start).

#include <windows.h>

// AdjustTokenPrivileges' shape, so a test can stand in for a token without the privilege.
using TAdjustPrivilegesEntry = BOOL(WINAPI*)(HANDLE, BOOL, PTOKEN_PRIVILEGES, DWORD, PTOKEN_PRIVILEGES,
                                             PDWORD);

// Enables the named privilege; true only when it is really enabled: the
// adjustment succeeded and did not report ERROR_NOT_ALL_ASSIGNED. `error` (when
// given) receives 0 then, else ERROR_ACCESS_DENIED (no token), the lookup's error
// for an unknown name (nothing adjusted), ERROR_NOT_ALL_ASSIGNED (the token lacks
// it) or the adjustment's own error. `adjust` null: AdjustTokenPrivileges.
bool EnableOwnPrivilege(const char* name, DWORD* error = nullptr, TAdjustPrivilegesEntry adjust = nullptr);
bool EnableOwnPrivilege(const wchar_t* name, DWORD* error = nullptr, TAdjustPrivilegesEntry adjust = nullptr);
