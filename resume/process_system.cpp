#include "resume/process_system.h"

#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include "base/unique_handle.h"
#include "resume/process_actions.h"
#include "system/entry_points.h"
#include "system/file_version.h"
#include "system/processes.h"

namespace {

using TGetProcessMemoryInfo = BOOL(WINAPI*)(HANDLE, PPROCESS_MEMORY_COUNTERS, DWORD);

std::uint64_t FileTimeValue(const FILETIME& time) {
  return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

}  // namespace

bool ReadVersionStrings(const std::string& path, std::string& product, std::string& company,
                        std::string& description) {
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
  return ::ListProcesses(false, true, processes);
}

bool TWin32ProcessSystem::ReadUsage(std::uint32_t pid, TProcessDetails& details) {
  TKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid));
  if (!process) return false;
  FILETIME creation{}, exit{}, kernel{}, user{};
  if (GetProcessTimes(process.Get(), &creation, &exit, &kernel, &user)) {
    details.kernelTime = FileTimeValue(kernel);
    details.userTime = FileTimeValue(user);
  }
  // Bound at run time: psapi.dll may be missing, and then the counters stay zero.
  const auto getMemoryInfo = BindEntry<TGetProcessMemoryInfo>("psapi.dll", "GetProcessMemoryInfo");
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (getMemoryInfo && getMemoryInfo(process.Get(), &counters, sizeof counters)) {
    details.pagefileUsage = counters.PagefileUsage;
    details.workingSetSize = counters.WorkingSetSize;
  }
  return true;
}

bool TWin32ProcessSystem::ReadVersionStrings(const std::string& path, std::string& product,
                                             std::string& company, std::string& description) {
  return ::ReadVersionStrings(path, product, company, description);
}

bool TWin32ProcessSystem::Terminate(std::uint32_t pid) { return TerminateListed(pid); }

bool TWin32ProcessSystem::Resume(std::uint32_t pid) { return ResumeListed(pid); }

TProcessSystem& Win32ProcessSystem() {
  static TWin32ProcessSystem system;
  return system;
}
