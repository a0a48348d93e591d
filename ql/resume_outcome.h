// What QL does once resume has ended, by resume's exit code (base/contract.h).
// Only ResumeDone says that nothing is left to do; every other code, a status
// of resume or whatever an outside end left (a kill, a crash, QL's own end of
// a lost resume, kResumeNotStarted), leaves QL to wake what is still suspended
// and to put the shell policies back if the guard says they are locked down.
#pragma once

#include <windows.h>

namespace ql {

// True when resume's exit code says it took care of every process it was
// handed and put the shell back: QL has nothing to recover. A pure test, no system call.
bool ResumeTookCareOfAll(DWORD exitCode);

}  // namespace ql
