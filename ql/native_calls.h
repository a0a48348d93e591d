// The native suspend and resume entry points, bound from ntdll.dll at start.
#pragma once

#include <windows.h>

namespace ql {

using NtProcessCall = LONG(NTAPI*)(HANDLE process);

extern NtProcessCall NtSuspendProcess;
extern NtProcessCall NtResumeProcess;

// Binds both entry points from the loaded ntdll.dll; returns false when either is missing.
bool BindNativeCalls();

}  // namespace ql
