// The activation's road: sweep at real-time priority, then resume on the
// private desktop, the wait, and back.
#include "ql/activation.h"
#include "ql/handles.h"
#include "ql/host_paths.h"
#include "ql/info_window.h"

namespace ql {

namespace {

// Starts resume on the private desktop, shows that desktop until resume has
// ended and switches back; returns false when resume could not be started.
bool RunResumeOnPrivateDesktop(HDESK userDesktop, HDESK privateDesktop, ActivationCommandLine& commandLine) {
  wchar_t desktopName[MAX_PATH];
  ::lstrcpynW(desktopName, kPrivateDesktopName, MAX_PATH);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.lpDesktop = desktopName;
  PROCESS_INFORMATION started = {};
  if (!::CreateProcessW(ResumePath, commandLine.Text(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
    return false;
  }
  UniqueHandle process(started.hProcess);
  UniqueHandle thread(started.hThread);
  ::SwitchDesktop(privateDesktop);
  ::WaitForSingleObject(process.Get(), INFINITE);
  ::SwitchDesktop(userDesktop);
  ::SetThreadDesktop(userDesktop);
  return true;
}

}  // namespace

void RunActivation(HWND window) {
  ::SetPriorityClass(::GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
  ActivationCommandLine commandLine;
  SuspendSweep(commandLine);
  ::UnregisterHotKey(window, kHotkeyId);
  ::SetPriorityClass(::GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
  ::Beep(444, 500);

  // The thread's own desktop handle is not to be closed; the private one is ours.
  HDESK userDesktop = ::GetThreadDesktop(::GetCurrentThreadId());
  UniqueDesktop privateDesktop(
      ::CreateDesktopW(kPrivateDesktopName, nullptr, nullptr, 0, GENERIC_ALL, nullptr));
  bool resumeRan = userDesktop != nullptr && privateDesktop &&
                   RunResumeOnPrivateDesktop(userDesktop, privateDesktop.Get(), commandLine);
  // Nothing may stay frozen because resume is missing or broken.
  if (!resumeRan) ResumeListedProcesses(commandLine);

  RegisterActivationHotkey(window);
  ShowInfoWindow();
}

}  // namespace ql
