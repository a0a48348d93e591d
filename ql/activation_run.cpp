// The activation's road: sweep at real-time priority, then resume on the
// private desktop, the watched wait, and back.
#include "base/fault_point.h"
#include "ql/activation.h"
#include "ql/handles.h"
#include "ql/host_paths.h"
#include "ql/info_window.h"
#include "ql/resume_recovery.h"
#include "ql/resume_watchdog.h"

namespace ql {

namespace {

// resume's status when it could not be started: nobody took care of the list.
constexpr DWORD kResumeNotStarted = ERROR_FILE_NOT_FOUND;

// Starts resume on the private desktop, shows that desktop until resume has
// ended (or QL ended it) and switches back; returns resume's exit status, which
// is 0 only when resume took care of its whole list.
DWORD RunResumeOnPrivateDesktop(HDESK userDesktop, HDESK privateDesktop, ActivationCommandLine& commandLine) {
  wchar_t desktopName[MAX_PATH];
  ::lstrcpynW(desktopName, kPrivateDesktopName, MAX_PATH);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.lpDesktop = desktopName;
  PROCESS_INFORMATION started = {};
  if (!::CreateProcessW(ResumePath, commandLine.Text(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
    return kResumeNotStarted;
  }
  UniqueHandle process(started.hProcess);
  UniqueHandle thread(started.hThread);
  DWORD status = 0;
  if (FaultAt("switch-desktop") || !::SwitchDesktop(privateDesktop)) {
    // resume on a desktop that nobody sees helps no one.
    status = EndResume(process.Get());
  } else {
    status = WaitForResume(process.Get(), started.dwProcessId, privateDesktop);
  }
  ::SwitchDesktop(userDesktop);
  ::SetThreadDesktop(userDesktop);
  return status;
}

}  // namespace

void RunActivation(HWND window) {
  ::SetPriorityClass(::GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
  ActivationCommandLine commandLine;
  SuspendSweep(commandLine);
  DisarmActivationHotkey(window);
  ::SetPriorityClass(::GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
  ::Beep(444, 500);

  // The thread's own desktop handle is not to be closed; the private one is ours.
  HDESK userDesktop = ::GetThreadDesktop(::GetCurrentThreadId());
  UniqueDesktop privateDesktop(
      ::CreateDesktopW(kPrivateDesktopName, nullptr, nullptr, 0, GENERIC_ALL, nullptr));
  DWORD status = kResumeNotStarted;
  if (userDesktop != nullptr && privateDesktop) {
    status = RunResumeOnPrivateDesktop(userDesktop, privateDesktop.Get(), commandLine);
  }
  // Nothing may stay frozen or locked down because resume is missing, broken, killed or hung.
  if (status != 0) RecoverFromLostResume(commandLine, userDesktop);

  RegisterActivationHotkey(window);
  ShowInfoWindow();
}

}  // namespace ql
