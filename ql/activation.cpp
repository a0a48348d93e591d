#include "ql/activation.h"

#include <tlhelp32.h>

#include <cwchar>

#include "base/ascii_text.h"
#include "ql/handles.h"
#include "ql/native_calls.h"

namespace ql {

bool TaskManagerSpared = false;

namespace {

constexpr const wchar_t* kSparedImageNames[] = {
    L"csrss.exe",    L"dwm.exe",     L"lsass.exe",   L"lsm.exe",      L"smss.exe",
    L"services.exe", L"svchost.exe", L"wininit.exe", L"winlogon.exe",
};

// Ends "ctfmon.exe" outright; it is neither suspended nor listed.
void EndTextInputHelper(DWORD processId) {
  UniqueHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, processId));
  if (process) ::TerminateProcess(process.Get(), 0);
}

}  // namespace

bool SuspendAndList(DWORD processId, ActivationCommandLine& commandLine, SweptProcesses& swept) {
  UniqueHandle process(::OpenProcess(kSweptProcessAccess, FALSE, processId));
  if (!process) return false;
  // A process that could not be listed and kept is left running: resume only
  // wakes what it is told, and QL only what it holds.
  if (!commandLine.PrepareFor(processId) || !swept.PrepareForOne()) return false;
  if (NtSuspendProcess(process.Get()) < 0) return false;
  commandLine.Append(processId);
  swept.Keep(process);
  return true;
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

void SuspendSweep(ActivationCommandLine& commandLine, SweptProcesses& swept) {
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
    SuspendAndList(entry.th32ProcessID, commandLine, swept);
  }
}

}  // namespace ql
