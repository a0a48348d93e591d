// The activation's road: sweep at real-time priority, then resume on the
// private desktop, the watched wait, and back.
#include "ql/activation_run.h"

#include "base/contract.h"
#include "base/fault_point.h"
#include "ql/activation.h"
#include "ql/activation_hotkey.h"
#include "ql/desktop_start.h"
#include "ql/handles.h"
#include "ql/host_paths.h"
#include "ql/resume_recovery.h"
#include "ql/resume_watchdog.h"
#include "ql/watch_priority.h"

namespace ql {

namespace {

// Starts resume on the private desktop, shows that desktop until resume has
// ended (or QL ended it) and switches back; returns resume's exit code, or
// kResumeNotStarted.
DWORD RunResumeOnPrivateDesktop(HDESK userDesktop, HDESK privateDesktop, ActivationCommandLine& commandLine) {
  StartedProcess resume;
  if (!StartOnDesktop(ResumePath, commandLine.Text(), quellon::kPrivateDesktopNameW, resume)) {
    return quellon::kResumeNotStarted;
  }
  DWORD status = 0;
  {
    WatchPriority watching;
    if (FaultAt("switch-desktop") || !::SwitchDesktop(privateDesktop)) {
      // resume on a desktop that nobody sees helps no one.
      status = EndResume(resume.process.Get());
    } else {
      status = WaitForResume(resume.process.Get(), resume.processId, privateDesktop);
    }
  }
  ::SwitchDesktop(userDesktop);
  ::SetThreadDesktop(userDesktop);
  return status;
}

}  // namespace

void RunActivation(HWND window) {
  ::SetPriorityClass(::GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
  ActivationCommandLine commandLine;
  SweptProcesses swept;
  SuspendSweep(commandLine, swept);
  DisarmActivationHotkey(window);
  ::SetPriorityClass(::GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
  ::Beep(444, 500);

  // The thread's own desktop handle is not to be closed; the private one is ours.
  HDESK userDesktop = ::GetThreadDesktop(::GetCurrentThreadId());
  UniqueDesktop privateDesktop(
      ::CreateDesktopW(quellon::kPrivateDesktopNameW, nullptr, nullptr, 0, GENERIC_ALL, nullptr));
  DWORD status = quellon::kResumeNotStarted;
  if (userDesktop != nullptr && privateDesktop) {
    status = RunResumeOnPrivateDesktop(userDesktop, privateDesktop.Get(), commandLine);
  }
  // Nothing may stay frozen or locked down because resume is missing, broken, killed or hung.
  RecoverAfterResume(status, swept, userDesktop);

  DropQueuedHotkeyPresses(window);
  RegisterActivationHotkey(window);
}  // the swept processes' handles close here

}  // namespace ql
