// Watches resume while it runs on the private desktop, so a hung or windowless
// resume cannot keep the swept processes suspended for good.
#pragma once

#include <windows.h>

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

// Waits until resume has ended, ending it itself (TerminateProcess with
// kEndedByHostExitCode) once the watch says it is lost; returns resume's exit code.
DWORD WaitForResume(HANDLE process, DWORD processId, HDESK privateDesktop);

// How QL ends a process; TerminateProcess, or a stand-in in the tests.
using TerminateCall = BOOL(WINAPI*)(HANDLE process, UINT exitCode);

// Ends resume at once and waits until it has really gone, ending it again after
// every kEndSliceMs it is still there; returns its exit code (STILL_ACTIVE only
// when the process handle cannot be waited on at all).
DWORD EndResume(HANDLE process, TerminateCall terminate = ::TerminateProcess);

}  // namespace ql
