#pragma once
// A stand-in for the system the suspended-process table asks: processes that
// exist only in the test, with the CPU times and creation times the test
// chooses (under Wine every process reports the caller's times), and a record
// of what was ended or woken. A process opened here gets a real kernel handle
// (an event) that stands for it, so the table's handles are owned and closed
// as with real processes.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "resume/process_system.h"

struct TFakeProcess {
  std::uint32_t pid = 0;
  std::string path;
  std::uint64_t cpuSeconds = 0;
  // FILETIME value; the fake system's start is later than this unless a test says otherwise.
  std::uint64_t creationTime = 1;
  bool listed = true;  // shown by ListProcesses
};

class TFakeProcessSystem : public TProcessSystem {
 public:
  // Starts at the largest time: every process counts as created before resume.
  explicit TFakeProcessSystem(std::vector<TFakeProcess> processes);

  bool ListProcesses(TStringList& processes) override;
  bool TakeReading() override;
  bool FindInReading(std::uint32_t pid, std::uint64_t creationTime, std::string& name,
                     TProcessDetails& details) override;
  std::string ImagePath(std::uint32_t pid) override;
  TKernelHandle Open(std::uint32_t pid, std::uint64_t& creationTime) override;
  bool ReadUsage(HANDLE process, TProcessDetails& details) override;
  bool ReadVersionStrings(const std::string& path, std::string& product, std::string& company,
                          std::string& description) override;
  bool Terminate(HANDLE process) override;
  bool Resume(HANDLE process) override;
  bool HasEnded(HANDLE process) override;
  bool IsCritical(HANDLE process) override;

  // Runs where a process's figures are read (the reading, or ReadUsage), that
  // is while the rows are being gathered.
  std::function<void(std::uint32_t pid)> onReadUsage;
  // Runs inside ReadVersionStrings, that is while the details come in.
  std::function<void(const std::string& path)> onReadVersion;
  // Runs inside Terminate, that is inside an End process action.
  std::function<void(std::uint32_t pid)> onTerminate;
  // No process list at all: the reading and ListProcesses both fail.
  bool listFails = false;
  // Only the system-wide reading fails: the rows come from ListProcesses.
  bool readingFails = false;
  // How often each was asked.
  int readings = 0;
  int listings = 0;
  std::vector<std::uint32_t> pathsAsked;
  std::vector<std::string> versionsRead;
  // Ids whose wake fails.
  std::vector<std::uint32_t> refuseWake;
  // Ids whose process has ended (a wake fails, HasEnded is true).
  std::vector<std::uint32_t> ended;
  // Ids whose process Windows marks critical.
  std::vector<std::uint32_t> critical;

  std::vector<std::uint32_t> opened;  // every id the system was asked to open
  std::vector<std::uint32_t> terminated;
  std::vector<std::uint32_t> resumed;

 private:
  // The pid a handle stands for; 0 for an unknown or null handle.
  std::uint32_t PidOf(HANDLE process) const;
  void FillFigures(const TFakeProcess& fake, TProcessDetails& details) const;
  bool Has(const std::vector<std::uint32_t>& pids, std::uint32_t pid) const;
  std::vector<TFakeProcess> processes_;
  std::map<HANDLE, std::uint32_t> handles_;
};
