// The activation's road: sweep at real-time priority, then resume on the
// private desktop, the watched wait, and back. A guard holds a deadline over
// everything between the sweep and resume's first answer.
#include "ql/activation_run.h"

#include <utility>

#include "base/contract.h"
#include "base/fault_point.h"
#include "ql/activation.h"
#include "ql/activation_hotkey.h"
#include "ql/desktop_start.h"
#include "ql/handles.h"
#include "ql/host_paths.h"
#include "ql/lingering_resume.h"
#include "ql/resume_recovery.h"
#include "ql/resume_watchdog.h"
#include "ql/road_beep.h"
#include "ql/session_end_watch.h"
#include "ql/sweep_guard.h"
#include "ql/watch_priority.h"

namespace ql {

namespace {

// Starts resume on the private desktop, shows that desktop until resume has
// ended (or QL ended it) and switches back; returns resume's exit code, or
// kResumeNotStarted. A resume that would not end is handed over in lingering.
DWORD RunResumeOnPrivateDesktop(HDESK userDesktop, HDESK privateDesktop, ActivationCommandLine& commandLine,
                                SweepGuard& guard, UniqueHandle& lingering) {
  StartedProcess resume;
  if (FaultAt("start-resume") ||
      !StartOnDesktop(ResumePath, commandLine.Text(), quellon::kPrivateDesktopNameW, resume)) {
    return quellon::kResumeNotStarted;
  }
  DWORD status = 0;
  {
    WatchPriority watching;
    if (guard.Passed()) {
      // The start took longer than the guard gave it: everything runs again
      // and the screen is the user's, so a list of stopped processes would lie.
      status = EndResume(resume.process.Get(), guard);
    } else if (FaultAt("switch-desktop") || !::SwitchDesktop(privateDesktop)) {
      // resume on a desktop that nobody sees helps no one.
      status = EndResume(resume.process.Get(), guard);
    } else {
      status = WaitForResume(resume.process.Get(), resume.processId, privateDesktop, guard);
    }
  }
  ::SwitchDesktop(userDesktop);
  ::SetThreadDesktop(userDesktop);
  if (status == kResumeStillThere) lingering = std::move(resume.process);
  return status;
}

}  // namespace

void RunActivation(HWND window) {
  ActivationCommandLine commandLine;
  SweptProcesses swept;
  // Before the first suspension: nothing after the sweep has to start it. It
  // goes before the handles do.
  SweepGuard guard;
  SessionEndWatched sessionEnd(guard);
  ::SetPriorityClass(::GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
  SuspendSweep(commandLine, swept);
  // The thread's own desktop handle is not to be closed; the private one is ours.
  HDESK userDesktop = ::GetThreadDesktop(::GetCurrentThreadId());
  guard.Arm(swept, userDesktop);
  DisarmActivationHotkey(window);
  ::SetPriorityClass(::GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
  BeepOffTheRoad();

  DWORD status = quellon::kResumeNotStarted;
  UniqueHandle lingering;
  {
    UniqueDesktop privateDesktop(FaultAt("create-desktop") ? nullptr
                                                           : ::CreateDesktopW(quellon::kPrivateDesktopNameW, nullptr,
                                                                              nullptr, 0, GENERIC_ALL, nullptr));
    // Once the guard's deadline has passed, resume comes too late to help.
    if (userDesktop != nullptr && privateDesktop && !guard.Passed()) {
      status = RunResumeOnPrivateDesktop(userDesktop, privateDesktop.Get(), commandLine, guard, lingering);
    }
  }
  // Nothing may stay frozen or locked down because resume is missing, broken, killed or hung.
  RecoverAfterResume(status, guard, userDesktop, !lingering);

  DropQueuedHotkeyPresses(window);
  if (lingering) {
    KeepEndingResume(window, std::move(lingering));
  } else {
    RegisterActivationHotkey(window);
  }
}  // the guard ends, then the swept processes' handles close

}  // namespace ql
