#include "ql/resume_recovery.h"

#include "base/contract.h"
#include "ql/desktop_start.h"
#include "ql/handles.h"
#include "ql/host_paths.h"
#include "ql/host_settings.h"
#include "ql/resume_watch_timing.h"
#include "ql/text_buffer.h"

namespace ql {

namespace {

// "<window station>\<desktop>" of the user's desktop; empty when a name cannot be read.
void UserDesktopName(HDESK userDesktop, wchar_t (&name)[MAX_PATH]) {
  name[0] = L'\0';
  wchar_t station[MAX_PATH] = {};
  wchar_t desktop[MAX_PATH] = {};
  DWORD needed = 0;
  if (!::GetUserObjectInformationW(::GetProcessWindowStation(), UOI_NAME, station, sizeof(station),
                                   &needed) ||
      !::GetUserObjectInformationW(userDesktop, UOI_NAME, desktop, sizeof(desktop), &needed)) {
    return;
  }
  if (!CopyText(name, MAX_PATH, station) || !AppendText(name, MAX_PATH, L"\\") ||
      !AppendText(name, MAX_PATH, desktop)) {
    name[0] = L'\0';
  }
}

}  // namespace

bool ShellRestorePending() {
  DWORD guard = 0;
  ReadHostSetting(quellon::kRestoreGuardValueW, guard);
  return guard == 1;
}

bool RunShellRestore(HDESK userDesktop) {
  wchar_t commandLine[MAX_PATH + 16] = L"\"";
  if (!AppendText(commandLine, ARRAYSIZE(commandLine), ResumePath) ||
      !AppendText(commandLine, ARRAYSIZE(commandLine), L"\" ") ||
      !AppendAsciiText(commandLine, ARRAYSIZE(commandLine), quellon::kRestoreSwitch)) {
    return false;
  }
  wchar_t desktopName[MAX_PATH];
  UserDesktopName(userDesktop, desktopName);
  // Named, not inherited: the one place the user sees is the desktop to restore on.
  StartedProcess restore;
  if (!StartOnDesktop(ResumePath, commandLine, desktopName, restore)) return false;
  // Bounded: a restore that hangs must not keep QL from coming back.
  ::WaitForSingleObject(restore.process.Get(), kShellRestoreWaitMs);
  return true;
}

bool ResumeRunning() {
  HANDLE found = ::OpenMutexW(SYNCHRONIZE, FALSE, quellon::kResumeMutexNameW);
  const DWORD error = ::GetLastError();
  UniqueHandle mutex(found);
  return mutex || error == ERROR_ACCESS_DENIED;
}

bool RestoreLeftLockdown(HDESK userDesktop) {
  // A running resume keeps its own lockdown and restores it when it closes.
  if (!ShellRestorePending() || ResumeRunning()) return false;
  return RunShellRestore(userDesktop);
}

void RecoverAfterResume(DWORD exitCode, SweepGuard& guard, HDESK userDesktop) {
  if (ResumeTookCareOfAll(exitCode)) return;
  guard.WakeOnce();
  if (ShellRestorePending()) RunShellRestore(userDesktop);
}

}  // namespace ql
