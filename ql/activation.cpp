#include "ql/activation.h"

#include <tlhelp32.h>

#include <cwchar>

#include "base/ascii_text.h"
#include "ql/handles.h"
#include "ql/host_settings.h"
#include "ql/hotkey_warning.h"
#include "ql/native_calls.h"
#include "ql/switches.h"

namespace ql {

bool TaskManagerSpared = false;
bool HotkeyArmed = false;

namespace {

constexpr const wchar_t* kSparedImageNames[] = {
    L"csrss.exe",    L"dwm.exe",     L"lsass.exe",   L"lsm.exe",      L"smss.exe",
    L"services.exe", L"svchost.exe", L"wininit.exe", L"winlogon.exe",
};
constexpr UINT kModifiersWithWinKey = MOD_ALT | MOD_CONTROL | MOD_WIN;
constexpr UINT kModifiersWithoutWinKey = MOD_ALT | MOD_CONTROL;

// Ends "ctfmon.exe" outright; it is neither suspended nor listed.
void EndTextInputHelper(DWORD processId) {
  UniqueHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, processId));
  if (process) ::TerminateProcess(process.Get(), 0);
}

void SuspendAndList(DWORD processId, ActivationCommandLine& commandLine) {
  UniqueHandle process(::OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, processId));
  if (!process) return;
  // A process that could not be listed is left running: resume only wakes what it is told.
  if (!commandLine.PrepareFor(processId)) return;
  if (NtSuspendProcess(process.Get()) >= 0) commandLine.Append(processId);
}

}  // namespace

bool RegisterActivationHotkey(HWND window) {
  DWORD doNotRequireWinKey = 0;
  ReadHostSetting(L"DoNotRequireWinKey", doNotRequireWinKey);
  bool withWinKey = !NoWinKey && doNotRequireWinKey == 0;
  HotkeyArmed = ::RegisterHotKey(window, kHotkeyId,
                                 withWinKey ? kModifiersWithWinKey : kModifiersWithoutWinKey, VK_HOME) != 0;
  NoteHotkeyRegistration(HotkeyArmed, withWinKey);
  return HotkeyArmed;
}

void DisarmActivationHotkey(HWND window) {
  ::UnregisterHotKey(window, kHotkeyId);
  HotkeyArmed = false;
}

bool IsSparedProcess(DWORD processId, const wchar_t* lowerName) {
  if (processId <= 4) return true;
  if (processId == ::GetCurrentProcessId()) return true;
  for (const wchar_t* spared : kSparedImageNames) {
    if (std::wcscmp(lowerName, spared) == 0) return true;
  }
  if (std::wcscmp(lowerName, L"taskmgr.exe") != 0) return false;
  if (TaskManagerSpared) return false;
  TaskManagerSpared = true;
  return true;
}

void SuspendSweep(ActivationCommandLine& commandLine) {
  TaskManagerSpared = false;
  UniqueSnapshot snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
       more = ::Process32NextW(snapshot.Get(), &entry)) {
    wchar_t lowerName[MAX_PATH];
    std::wcsncpy(lowerName, entry.szExeFile, MAX_PATH - 1);
    lowerName[MAX_PATH - 1] = L'\0';
    LowerAsciiInPlace(lowerName);
    if (std::wcscmp(lowerName, L"ctfmon.exe") == 0) {
      EndTextInputHelper(entry.th32ProcessID);
      continue;
    }
    if (IsSparedProcess(entry.th32ProcessID, lowerName)) continue;
    SuspendAndList(entry.th32ProcessID, commandLine);
  }
}

void ResumeListedProcesses(const ActivationCommandLine& commandLine) {
  for (DWORD processId : commandLine.ListedProcesses()) {
    UniqueHandle process(::OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, processId));
    if (process) NtResumeProcess(process.Get());
  }
}

}  // namespace ql
