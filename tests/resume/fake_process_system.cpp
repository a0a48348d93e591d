/*
 * Answers the process table's questions from a fixed list of fake processes, steered by public
 * flags and id lists that a test may change between calls or from the callbacks. Open ties a real
 * event handle to a pid in handles_, and the calls that take a handle go back through PidOf to
 * find that pid. Listing, reading and path lookups work on the pid directly and need no Open
 * first.
 */
#include "fake_process_system.h"

#include <algorithm>
#include <limits>

TFakeProcessSystem::TFakeProcessSystem(std::vector<TFakeProcess> processes) : processes_(std::move(processes)) {
  SetStartedAt(std::numeric_limits<std::uint64_t>::max());
}

bool TFakeProcessSystem::ListProcesses(TStringList& processes) {
  ++listings;
  if (listFails) return false;
  for (const auto& process : processes_)
    if (process.listed) processes.AddObject(process.path, process.pid);
  return true;
}

bool TFakeProcessSystem::TakeReading() {
  ++readings;
  // No snapshot is kept: FindInReading looks at processes_ itself and checks both failure flags
  // again.
  return !listFails && !readingFails;
}

bool TFakeProcessSystem::FindInReading(std::uint32_t pid, std::uint64_t creationTime, std::string& name,
                                       TProcessDetails& details) {
  if (listFails || readingFails) return false;
  for (const auto& fake : processes_) {
    // A creationTime of 0 matches on the pid alone; any other value must be equal, so a reused pid
    // is not mistaken for the earlier process.
    if (!fake.listed || fake.pid != pid || (creationTime != 0 && creationTime != fake.creationTime)) continue;
    if (onReadUsage) onReadUsage(pid);
    name = ExtractFileName(fake.path);
    FillFigures(fake, details);
    return true;
  }
  return false;
}

std::string TFakeProcessSystem::ImagePath(std::uint32_t pid) {
  pathsAsked.push_back(pid);
  for (const auto& fake : processes_)
    if (fake.pid == pid) return fake.path;
  return {};
}

void TFakeProcessSystem::FillFigures(const TFakeProcess& fake, TProcessDetails& details) const {
  // Split over kernel and user time, so a table that reads one of them only is caught.
  const std::uint64_t ticks = fake.cpuSeconds * 10000000;
  // With cpuSeconds 3, ticks is 30000000: 7500000 kernel and 22500000 user. Taking the remainder
  // for user time keeps the sum exact when the division rounds.
  details.kernelTime = ticks / 4;
  details.userTime = ticks - ticks / 4;
  details.pagefileUsage = 1024 * 1024;
  details.workingSetSize = 2 * 1024 * 1024;
}

TKernelHandle TFakeProcessSystem::Open(std::uint32_t pid, std::uint64_t& creationTime) {
  opened.push_back(pid);
  for (const auto& process : processes_) {
    if (process.pid != pid) continue;
    TKernelHandle handle(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!handle) return handle;
    // Entries stay after the handle is closed; if Windows gives the same value out again, this
    // assignment replaces the old pid.
    handles_[handle.Get()] = pid;
    creationTime = process.creationTime;
    return handle;
  }
  return TKernelHandle();
}

std::uint32_t TFakeProcessSystem::PidOf(HANDLE process) const {
  const auto found = handles_.find(process);
  return found == handles_.end() ? 0 : found->second;
}

bool TFakeProcessSystem::Has(const std::vector<std::uint32_t>& pids, std::uint32_t pid) const {
  return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

bool TFakeProcessSystem::ReadUsage(HANDLE process, TProcessDetails& details) {
  const std::uint32_t pid = PidOf(process);
  // Runs before the lookup, so it also fires with pid 0 for an unknown handle, unlike in
  // FindInReading.
  if (onReadUsage) onReadUsage(pid);
  for (const auto& fake : processes_) {
    if (pid == 0 || fake.pid != pid) continue;
    FillFigures(fake, details);
    return true;
  }
  return false;
}

bool TFakeProcessSystem::ReadVersionStrings(const std::string& path, std::string& product, std::string& company,
                                            std::string& description) {
  versionsRead.push_back(path);
  if (onReadVersion) onReadVersion(path);
  product = "Fake Suite";
  company = "Fake Works";
  description = "fake process";
  return true;
}

bool TFakeProcessSystem::Terminate(HANDLE process) {
  const std::uint32_t pid = PidOf(process);
  if (pid == 0 || Has(ended, pid)) return false;
  // Only the request is recorded. HasEnded stays false until the test adds the pid to ended, for
  // instance from onTerminate.
  terminated.push_back(pid);
  if (onTerminate) onTerminate(pid);
  return true;
}

bool TFakeProcessSystem::Resume(HANDLE process) {
  const std::uint32_t pid = PidOf(process);
  // A refused wake leaves no entry in resumed.
  if (pid == 0 || Has(ended, pid) || Has(refuseWake, pid)) return false;
  resumed.push_back(pid);
  return true;
}

bool TFakeProcessSystem::IsCritical(HANDLE process) {
  const std::uint32_t pid = PidOf(process);
  return pid != 0 && Has(critical, pid);
}

bool TFakeProcessSystem::HasEnded(HANDLE process) {
  const std::uint32_t pid = PidOf(process);
  return pid != 0 && Has(ended, pid);
}
