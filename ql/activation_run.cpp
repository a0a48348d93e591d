// The activation's road: the private desktop and resume's start, the sweep at
// real-time priority, the list handed to resume, the watched wait, and back. A
// guard holds a deadline over everything between the sweep and resume's first
// answer.
#include "ql/activation_run.h"

#include <utility>

#include "base/contract.h"
#include "base/fault_point.h"
#include "ql/activation.h"
#include "ql/activation_hotkey.h"
#include "ql/activation_resume.h"
#include "ql/handles.h"
#include "ql/lingering_resume.h"
#include "ql/resume_recovery.h"
#include "ql/resume_watchdog.h"
#include "ql/road_beep.h"
#include "ql/session_end_watch.h"
#include "ql/sweep_guard.h"
#include "ql/watch_priority.h"

namespace ql {

namespace {

// Hands resume its list (or starts it with the list), shows the private
// desktop until resume has ended (or QL ended it) and switches back; returns
// resume's exit code, or kResumeNotStarted. A resume that would not end is
// handed over in lingering.
DWORD RunResumeOnPrivateDesktop(HDESK userDesktop, HDESK privateDesktop, ActivationCommandLine& commandLine,
                                ActivationResume& resume, SweepGuard& guard, UniqueHandle& lingering) {
  DWORD status = quellon::kResumeNotStarted;
  {
    // From the hand-over on: resume takes real-time priority once it has its
    // list, and the guard's thread must stay above it on a single processor.
    WatchPriority watching;
    if (!resume.HandOver(commandLine, quellon::kPrivateDesktopNameW, guard, status)) {
      if (status == kResumeStillThere) lingering = resume.TakeProcess();
      return status;
    }
    if (guard.Woken()) {
      // The start took longer than the guard gave it (or the session is
      // ending): everything runs again, so a list of stopped processes would lie.
      status = EndResume(resume.Process(), guard);
    } else if (FaultAt("switch-desktop") || !::SwitchDesktop(privateDesktop)) {
      // resume on a desktop that nobody sees helps no one.
      status = EndResume(resume.Process(), guard);
    } else {
      status = WaitForResume(resume.Process(), resume.ProcessId(), privateDesktop, guard);
    }
  }
  ::SwitchDesktop(userDesktop);
  ::SetThreadDesktop(userDesktop);
  if (status == kResumeStillThere) lingering = resume.TakeProcess();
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
  // The thread's own desktop handle is not to be closed; the private one is ours.
  HDESK userDesktop = ::GetThreadDesktop(::GetCurrentThreadId());
  DWORD status = quellon::kResumeNotStarted;
  UniqueHandle lingering;
  {
    UniqueDesktop privateDesktop(FaultAt("create-desktop") ? nullptr
                                                           : ::CreateDesktopW(quellon::kPrivateDesktopNameW, nullptr,
                                                                              nullptr, 0, GENERIC_ALL, nullptr));
    const bool desktopReady = userDesktop != nullptr && privateDesktop;
    // resume sets itself up while QL samples; its list follows after the sweep.
    ActivationResume resume;
    if (desktopReady) resume.StartEarly(quellon::kPrivateDesktopNameW);

    SuspendSweep(commandLine, swept, resume.EarlyProcessId());
    guard.Arm(swept, userDesktop);
    DisarmActivationHotkey(window);
    ::SetPriorityClass(::GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    BeepOffTheRoad();

    // Once the guard's deadline has passed, resume comes too late to help (one
    // waiting for its list ends when the pipe closes here).
    if (desktopReady && !guard.Passed()) {
      status = RunResumeOnPrivateDesktop(userDesktop, privateDesktop.Get(), commandLine, resume, guard, lingering);
    }
  }
  // Nothing may stay frozen or locked down because resume is missing, broken, killed or hung.
  RecoverAfterResume(status, guard, userDesktop);

  DropQueuedHotkeyPresses(window);
  if (lingering) {
    KeepEndingResume(window, std::move(lingering));
  } else {
    RegisterActivationHotkey(window);
  }
}  // the guard ends, then the swept processes' handles close

}  // namespace ql
