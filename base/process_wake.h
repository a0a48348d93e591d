// Waking a process the sweep suspended: one rule for both programs.
#pragma once

#include <windows.h>

using TNtProcessCall = LONG(NTAPI*)(HANDLE process);

// NtResumeProcess undoes one suspension per call; a process may have been
// suspended more than once (another tool, a second sweep), so up to this many calls.
inline constexpr int kResumeCallsPerProcess = 10;

// Calls ntResumeProcess kResumeCallsPerProcess times on a handle opened with
// PROCESS_SUSPEND_RESUME; true when at least one call returned STATUS_SUCCESS.
// False for a null entry point or handle.
inline bool WakeSuspendedProcess(TNtProcessCall ntResumeProcess, HANDLE process) {
  if (ntResumeProcess == nullptr || process == nullptr) return false;
  bool woken = false;
  for (int call = 0; call < kResumeCallsPerProcess; ++call)
    if (ntResumeProcess(process) == 0) woken = true;
  return woken;
}
