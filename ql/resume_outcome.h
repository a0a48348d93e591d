// What QL does once resume has ended, by resume's exit code (base/contract.h).
// Only ResumeDone says that nothing is left to do; every other code, a status
// of resume or whatever an outside end left (a kill, a crash, QL's own end of
// a lost resume, kResumeNotStarted), leaves QL to wake what is still suspended
// and to put the shell policies back if the guard says they are locked down.
#pragma once

#include <windows.h>

namespace ql {

struct ResumeOutcome {
  // Wake every swept process that is still running, through QL's handles.
  bool wakeSwept;
  // Run "RESUME.EXE /restore" when the guard "NeedRestoreShellOptions" reads 1.
  bool restoreWhenGuarded;
};

// The reaction to resume's exit code: a pure table, no system call.
ResumeOutcome OutcomeOf(DWORD exitCode);

}  // namespace ql
