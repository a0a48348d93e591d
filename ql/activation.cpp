#include "ql/activation.h"

#include <tlhelp32.h>

#include <cwchar>

#include "base/ascii_text.h"
#include "base/process_identity.h"
#include "base/process_reading.h"
#include "ql/handles.h"
#include "ql/native_calls.h"

namespace ql {

bool TaskManagerSpared = false;

namespace {

constexpr const wchar_t* kSparedImageNames[] = {
    L"csrss.exe",    L"dwm.exe",     L"lsass.exe",   L"lsm.exe",      L"smss.exe",
    L"services.exe", L"svchost.exe", L"wininit.exe", L"winlogon.exe",
};

// The process the reading saw under this id, opened for the sweep; null when
// it cannot be opened or a later process has taken the id since the reading.
// The query right (limited where Windows has it, the full one before Vista)
// is asked for only to read the creation time.
UniqueHandle OpenSweptProcess(DWORD processId, std::uint64_t creationTime) {
  if (creationTime != 0) {
    for (DWORD query : {kQueryLimitedInformation, static_cast<DWORD>(PROCESS_QUERY_INFORMATION)}) {
      UniqueHandle process(::OpenProcess(kSweptProcessAccess | query, FALSE, processId));
      if (!process) continue;
      const std::uint64_t created = ProcessCreationTime(process.Get());
      if (created == 0) break;
      if (created != creationTime) return UniqueHandle();
      return process;
    }
  }
  return UniqueHandle(::OpenProcess(kSweptProcessAccess, FALSE, processId));
}

// Ends "ctfmon.exe" outright; it is neither suspended nor listed.
void EndTextInputHelper(DWORD processId) {
  UniqueHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, processId));
  if (process) ::TerminateProcess(process.Get(), 0);
}

// The sweep's rule for one process: ends ctfmon.exe, leaves what IsSparedProcess
// spares, suspends and lists the rest (with its share, when it has one).
void SweepProcess(DWORD processId, std::uint64_t creationTime, const wchar_t* name, std::size_t nameLength,
                  int share, ActivationCommandLine& commandLine, SweptProcesses& swept) {
  wchar_t lowerName[MAX_PATH];
  if (nameLength > MAX_PATH - 1) nameLength = MAX_PATH - 1;
  std::wmemcpy(lowerName, name, nameLength);
  lowerName[nameLength] = L'\0';
  LowerAsciiInPlace(lowerName);
  if (std::wcscmp(lowerName, L"ctfmon.exe") == 0) {
    EndTextInputHelper(processId);
    return;
  }
  if (IsSparedProcess(processId, lowerName)) return;
  SuspendAndList(processId, commandLine, swept, share, creationTime);
}

}  // namespace

bool SuspendAndList(DWORD processId, ActivationCommandLine& commandLine, SweptProcesses& swept, int share,
                    std::uint64_t creationTime) {
  UniqueHandle process = OpenSweptProcess(processId, creationTime);
  if (!process) return false;
  // A process that could not be listed and kept is left running: resume only
  // wakes what it is told, and QL only what it holds.
  if (!commandLine.PrepareFor(processId, share) || !swept.PrepareForOne()) return false;
  if (NtSuspendProcess(process.Get()) < 0) return false;
  commandLine.Append(processId, share);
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

void SweepSnapshot(ActivationCommandLine& commandLine, SweptProcesses& swept) {
  TaskManagerSpared = false;
  UniqueSnapshot snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
       more = ::Process32NextW(snapshot.Get(), &entry)) {
    SweepProcess(entry.th32ProcessID, 0, entry.szExeFile, ::wcsnlen(entry.szExeFile, MAX_PATH), kNoShare,
                 commandLine, swept);
  }
}

void SweepSampled(const CpuSample& sample, ActivationCommandLine& commandLine, SweptProcesses& swept) {
  TaskManagerSpared = false;
  const TProcessReading& reading = sample.Second();
  commandLine.Reserve(reading.Count());
  reading.ForEach([&](const TProcessFigures& process) {
    SweepProcess(process.processId, process.creationTime, process.imageName, process.imageNameLength,
                 sample.ShareOf(process), commandLine, swept);
  });
}

void SuspendSweep(ActivationCommandLine& commandLine, SweptProcesses& swept) {
  CpuSample sample;
  if (sample.Take()) {
    SweepSampled(sample, commandLine, swept);
  } else {
    // No figures, but nothing is left unswept for that.
    SweepSnapshot(commandLine, swept);
  }
}

}  // namespace ql
