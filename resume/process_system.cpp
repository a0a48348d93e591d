/*
 * Answers what resume asks Windows about processes and carries out its two actions on them.
 * OpenListedProcess opens an id, compares its creation time with StartedAt and hands out the
 * handle that the usage, ending, waking and state calls take. Figures come either from such a
 * handle or from one system-wide reading, which TakeReading fills, FindInReading searches and
 * DropReading discards.
 */
#include "resume/process_system.h"

// psapi.h needs windows.h first.
#include <psapi.h>

#include "base/process_identity.h"
#include "base/process_wake.h"
#include "base/utf8_text.h"
#include "system/critical_mark.h"
#include "system/entry_points.h"
#include "system/file_version.h"
#include "system/processes.h"

namespace {

using TGetProcessMemoryInfo = BOOL(WINAPI*)(HANDLE, PPROCESS_MEMORY_COUNTERS, DWORD);

// The rights every action needs; the query right is added below.
constexpr DWORD kActionRights = PROCESS_SUSPEND_RESUME | PROCESS_TERMINATE | SYNCHRONIZE;
// Windows before Vista knows no limited query right: the full one with memory reading instead.
constexpr DWORD kFullQueryRights = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;

// This process's creation time: the moment before which QL listed its processes.
std::uint64_t OwnCreationTime() {
  if (const std::uint64_t created = ProcessCreationTime(GetCurrentProcess())) return created;
  // Unknown: now is later than any process QL listed, and earlier than any started after it.
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return FileTimeValue(now);
}

}  // namespace

TListedProcess OpenListedProcess(TProcessSystem& system, std::uint32_t pid) noexcept {
  TListedProcess listed;
  std::uint64_t creationTime = 0;
  TKernelHandle process = system.Open(pid, creationTime);
  if (!process) return listed;
  // An equal time counts as younger too. The handle is not passed on, so a caller that tests
  // listed.process cannot act on a process that has taken over the id.
  if (creationTime >= system.StartedAt()) {
    listed.younger = true;
    return listed;
  }
  listed.process = std::move(process);
  listed.creationTime = creationTime;
  return listed;
}

bool ReadVersionStrings(const std::string& path, std::string& product, std::string& company,
                        std::string& description) {
  // The outputs are reset before the file is read, so a failure cannot leave the strings of an
  // earlier image in them. A successful read replaces ";;" even when the file's description is
  // empty.
  product.clear();
  company.clear();
  description = NoVersionDescription;
  TFileVersionStrings strings;
  if (!ReadFileVersionStrings(path, strings)) return false;
  product = strings.productName;
  company = strings.companyName;
  description = strings.fileDescription;
  return true;
}

bool TWin32ProcessSystem::ListProcesses(TStringList& processes) {
  // The leading :: selects the free function; the member of the same name would hide it.
  return ::ListProcesses(false, true, processes);
}

TKernelHandle TWin32ProcessSystem::Open(std::uint32_t pid, std::uint64_t& creationTime) {
  TKernelHandle process(OpenProcess(kActionRights | kQueryLimitedInformation, FALSE, pid));
  if (!process) process.Reset(OpenProcess(kActionRights | kFullQueryRights, FALSE, pid));
  // A process whose creation time reads as 0 is given up although it was opened, because
  // OpenListedProcess could not check its age.
  const std::uint64_t created = process ? ProcessCreationTime(process.Get()) : 0;
  if (created == 0) return TKernelHandle();
  creationTime = created;
  return process;
}

// The time and memory queries are independent: when one fails, the other still fills its fields.
// True therefore says only that there was a handle, not that the figures were read.
bool TWin32ProcessSystem::ReadUsage(HANDLE process, TProcessDetails& details) {
  if (process == nullptr) return false;
  FILETIME creation{}, exit{}, kernel{}, user{};
  if (GetProcessTimes(process, &creation, &exit, &kernel, &user)) {
    details.kernelTime = FileTimeValue(kernel);
    details.userTime = FileTimeValue(user);
  }
  // Bound at run time: psapi.dll may be missing, and then the counters stay zero.
  const auto getMemoryInfo = BindEntry<TGetProcessMemoryInfo>("psapi.dll", "GetProcessMemoryInfo");
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (getMemoryInfo && getMemoryInfo(process, &counters, sizeof counters)) {
    details.pagefileUsage = counters.PagefileUsage;
    details.workingSetSize = counters.WorkingSetSize;
    // Windows counts a process's own memory as its page-file usage.
    details.privateBytes = counters.PagefileUsage;
  }
  return true;
}

bool TWin32ProcessSystem::TakeReading() {
  MEMORYSTATUSEX memory = {};
  // GlobalMemoryStatusEx fails unless the structure's size is set beforehand.
  memory.dwLength = sizeof(memory);
  // A failed query stores 0 over the size from an earlier reading, so no stale value remains.
  physicalMemory_ = GlobalMemoryStatusEx(&memory) ? memory.ullTotalPhys : 0;
  return reading_.Take();
}

void TWin32ProcessSystem::DropReading() { reading_ = TProcessReading(); }

bool TWin32ProcessSystem::FindInReading(std::uint32_t pid, std::uint64_t creationTime, std::string& name,
                                        TProcessDetails& details) {
  // The search fills a local first; name and details are written only after a match.
  TProcessFigures figures;
  if (!reading_.Taken() || !reading_.Find(pid, creationTime, figures)) return false;
  name = NarrowToUtf8(std::wstring_view(figures.imageName ? figures.imageName : L"", figures.imageNameLength));
  details.kernelTime = figures.kernelTime;
  details.userTime = figures.userTime;
  details.pagefileUsage = figures.pagefileUsage;
  details.workingSetSize = figures.workingSetSize;
  details.privateBytes = figures.privateBytes;
  return true;
}

std::string TWin32ProcessSystem::ImagePath(std::uint32_t pid) { return ProcessImageName(pid); }

std::string TWin32ProcessSystem::CompletePath(const std::string& name) { return CompleteImagePath(name); }

bool TWin32ProcessSystem::ReadVersionStrings(const std::string& path, std::string& product,
                                             std::string& company, std::string& description) {
  // Without the :: this would call the member itself and recurse without end.
  return ::ReadVersionStrings(path, product, company, description);
}

bool TWin32ProcessSystem::Terminate(HANDLE process) {
  // Success means that the termination was started; HasEnded tells whether the process is really
  // gone.
  return process != nullptr && TerminateProcess(process, 0) != 0;
}

bool TWin32ProcessSystem::Resume(HANDLE process) {
  return WakeSuspendedProcess(BindEntry<TNtProcessCall>("ntdll.dll", "NtResumeProcess"), process);
}

bool TWin32ProcessSystem::HasEnded(HANDLE process) {
  // A process handle becomes signaled when the process ends, and the zero timeout makes this a
  // check that does not block. It needs the SYNCHRONIZE right, which Open includes.
  return process != nullptr && WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

bool TWin32ProcessSystem::IsCritical(HANDLE process) { return IsMarkedCritical(process); }

TProcessSystem& Win32ProcessSystem() {
  // Built once, on the first call. The start time is set before the reference is handed out: with
  // the default of 0, OpenListedProcess would take every process for a younger one.
  static TWin32ProcessSystem system = [] {
    TWin32ProcessSystem made;
    made.SetStartedAt(OwnCreationTime());
    return made;
  }();
  return system;
}
