// The native suspend and resume entry points, bound from ntdll.dll at start.
#pragma once

#include <windows.h>

#include "base/process_wake.h"

namespace ql {

extern TNtProcessCall NtSuspendProcess;
extern TNtProcessCall NtResumeProcess;

// Binds both entry points from the loaded ntdll.dll; returns false when either is missing.
bool BindNativeCalls();

}  // namespace ql
