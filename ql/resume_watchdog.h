// Watches resume while it runs on the private desktop, so a hung or windowless
// resume cannot keep the swept processes suspended for good.
#pragma once

#include <windows.h>

#include "ql/resume_watch_timing.h"
#include "ql/sweep_guard.h"

namespace ql {

// What QL saw of one look at resume's windows.
enum class ResumeWindowState {
  kNone,       // resume has no top-level window on the desktop
  kAnswering,  // its window answered WM_NULL in time
  kHung,       // its window did not answer in time
};

// Looks for resume's top-level windows on the desktop and asks the first one
// for an answer (WM_NULL, bounded by kAnswerTimeoutMs); where the message cannot
// be sent at all, asks the system whether the window's thread is hung.
ResumeWindowState LookAtResumeWindow(HDESK desktop, DWORD processId);

// Decides from successive looks whether resume is lost: hung for kHungWindowLimitMs
// in a row, or without any window for kNoWindowLimitMs. Times are tick counts,
// compared by difference so the 49-day wrap does no harm.
class ResumeWatch {
 public:
  explicit ResumeWatch(DWORD startTick) : lastWindowTick_(startTick), lastAnswerTick_(startTick) {}
  // Takes one look made at tick now; returns true once resume counts as lost.
  bool Lost(ResumeWindowState state, DWORD now);

 private:
  DWORD lastWindowTick_;
  DWORD lastAnswerTick_;
};

// How QL ends a process; TerminateResume, or a stand-in in the tests.
using TerminateCall = BOOL(WINAPI*)(HANDLE process, UINT exitCode);

// TerminateProcess, behind the fault point "end-resume" (a test build's resume
// that cannot be ended: the call then reports success and ends nothing).
BOOL WINAPI TerminateResume(HANDLE process, UINT exitCode);

// The exit code of an ended process, or kEndedByHostExitCode (it says that
// nothing was taken care of) when it cannot be read.
DWORD ExitCodeOf(HANDLE process);

// Waits until resume has ended; returns its exit code. Ends it itself (with
// EndResume) once the watch says it is lost, once the guard's deadline has
// passed (the screen is back on the user's desktop and the swept processes
// are awake, so its window would serve nobody), or when its window answers
// too late for the guard. resume's first answer takes the guard's deadline off.
DWORD WaitForResume(HANDLE process, DWORD processId, HDESK privateDesktop, SweepGuard& guard);

// Ends resume (with kEndedByHostExitCode) and waits for it to go, ending it
// again after every kEndSliceMs it is still there. The swept processes never
// wait for that: once the first end has had its slice, the guard's one wake
// runs. Returns resume's exit code, or kResumeStillThere when it is still
// there after limitMs (or its handle cannot be waited on).
DWORD EndResume(HANDLE process, SweepGuard& guard, TerminateCall terminate = TerminateResume,
                DWORD limitMs = kEndResumeLimitMs);

}  // namespace ql
