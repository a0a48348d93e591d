#include "fake_process_system.h"

#include <algorithm>

bool TFakeProcessSystem::ListProcesses(TStringList& processes) {
  for (const auto& process : processes_) processes.AddObject(process.path, process.pid);
  return true;
}

bool TFakeProcessSystem::ReadUsage(std::uint32_t pid, TProcessDetails& details) {
  if (onReadUsage) onReadUsage(pid);
  for (const auto& process : processes_) {
    if (process.pid != pid) continue;
    // Split over kernel and user time, so a table that reads one of them only is caught.
    const std::uint64_t ticks = process.cpuSeconds * 10000000;
    details.kernelTime = ticks / 4;
    details.userTime = ticks - ticks / 4;
    details.pagefileUsage = 1024 * 1024;
    details.workingSetSize = 2 * 1024 * 1024;
    return true;
  }
  return false;
}

bool TFakeProcessSystem::ReadVersionStrings(const std::string&, std::string& product, std::string& company,
                                            std::string& description) {
  product = "Fake Suite";
  company = "Fake Works";
  description = "fake process";
  return true;
}

bool TFakeProcessSystem::Exists(std::uint32_t pid) const {
  return std::any_of(processes_.begin(), processes_.end(), [pid](const auto& p) { return p.pid == pid; });
}

bool TFakeProcessSystem::Terminate(std::uint32_t pid) {
  if (!Exists(pid)) return false;
  terminated.push_back(pid);
  if (onTerminate) onTerminate(pid);
  return true;
}

bool TFakeProcessSystem::Resume(std::uint32_t pid) {
  if (!Exists(pid)) return false;
  resumed.push_back(pid);
  return true;
}
