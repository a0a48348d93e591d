#include "ql/activation.h"

#include <tlhelp32.h>

#include <cwchar>

#include "base/ascii_text.h"
#include "base/process_identity.h"
#include "base/process_reading.h"
#include "ql/handles.h"
#include "ql/image_place.h"
#include "ql/native_calls.h"

namespace ql {

namespace {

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

// The rules' answer for one process; suspends and lists it (with its share,
// when it has one) unless they spare it.
void SweepProcess(SweepRules& rules, SweepCandidate candidate, std::uint64_t creationTime,
                  const wchar_t* name, std::size_t nameLength, int share, const ProcessWindow* window,
                  ActivationCommandLine& commandLine, SweptProcesses& swept) {
  wchar_t lowerName[MAX_PATH];
  if (nameLength > MAX_PATH - 1) nameLength = MAX_PATH - 1;
  std::wmemcpy(lowerName, name, nameLength);
  lowerName[nameLength] = L'\0';
  LowerAsciiInPlace(lowerName);
  candidate.lowerName = lowerName;
  if (rules.Spares(candidate)) return;
  SuspendAndList(candidate.processId, commandLine, swept, share, creationTime, window);
}

}  // namespace

bool SuspendAndList(DWORD processId, ActivationCommandLine& commandLine, SweptProcesses& swept, int share,
                    std::uint64_t creationTime, const ProcessWindow* window) {
  UniqueHandle process = OpenSweptProcess(processId, creationTime);
  if (!process) return false;
  // A process that could not be listed and kept is left running: resume only
  // wakes what it is told, and QL only what it holds.
  if (!commandLine.PrepareFor(processId, share, window) || !swept.PrepareForOne()) return false;
  if (NtSuspendProcess(process.Get()) < 0) return false;
  commandLine.Append(processId, share, window);
  swept.Keep(process);
  return true;
}

void SweepSnapshot(SweepRules& rules, ActivationCommandLine& commandLine, SweptProcesses& swept) {
  UniqueSnapshot snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
       more = ::Process32NextW(snapshot.Get(), &entry)) {
    SweepCandidate candidate;
    candidate.processId = entry.th32ProcessID;
    candidate.sessionKnown = ::ProcessIdToSessionId(entry.th32ProcessID, &candidate.sessionId) != FALSE;
    SweepProcess(rules, candidate, 0, entry.szExeFile, ::wcsnlen(entry.szExeFile, MAX_PATH), kNoShare,
                 nullptr, commandLine, swept);
  }
}

void SweepSampled(const CpuSample& sample, SweepRules& rules, ActivationCommandLine& commandLine,
                  SweptProcesses& swept) {
  const TProcessReading& reading = sample.Second();
  commandLine.Reserve(reading.Count());
  reading.ForEach([&](const TProcessFigures& process) {
    SweepCandidate candidate;
    candidate.processId = process.processId;
    candidate.sessionKnown = true;
    candidate.sessionId = process.sessionId;
    SweepProcess(rules, candidate, process.creationTime, process.imageName, process.imageNameLength,
                 sample.ShareOf(process), sample.WindowOf(process.processId), commandLine, swept);
  });
}

void SuspendSweep(ActivationCommandLine& commandLine, SweptProcesses& swept, DWORD resumeProcessId) {
  // The sample reads every process, of every session: a share is a share of
  // the whole machine.
  CpuSample sample;
  const bool sampled = sample.Take();
  SystemFolderPlaces places;
  SweepOwner owner = CurrentSweepOwner();
  owner.resumeProcessId = resumeProcessId;
  SweepRules rules(owner, places);
  if (sampled) {
    SweepSampled(sample, rules, commandLine, swept);
  } else {
    // No figures, but nothing is left unswept for that.
    SweepSnapshot(rules, commandLine, swept);
  }
}

}  // namespace ql
