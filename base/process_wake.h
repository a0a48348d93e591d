// Waking a process the sweep suspended: one rule for both programs.
#pragma once

#include <windows.h>

using TNtProcessCall = LONG(NTAPI*)(HANDLE process);

// The sweep suspends each process once, and NtResumeProcess undoes one
// suspension per call: one call wakes what the sweep stopped and no more. A
// process that was suspended already (by another tool, a debugger, or a parent
// that created it suspended) stays suspended as it was.
// Calls ntResumeProcess once on a handle opened with PROCESS_SUSPEND_RESUME;
// true when it returned STATUS_SUCCESS. False for a null entry point or handle.
inline bool WakeSuspendedProcess(TNtProcessCall ntResumeProcess, HANDLE process) {
  if (ntResumeProcess == nullptr || process == nullptr) return false;
  return ntResumeProcess(process) == 0;
}
