#pragma once
// Everything the suspended-process table asks the system about a process:
// the process list, opening a process, its times and memory, the version
// strings of its image, ending it and waking it. Actions go through the handle
// opened once per process. One interface, so a test can stand in for the parts
// the system under test cannot show (CPU times of other processes).

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/process_reading.h"
#include "base/unique_handle.h"
#include "core/string_list.h"
#include "resume/process_facts.h"
#include "system/processes.h"

class TProcessSystem {
 public:
  virtual ~TProcessSystem() = default;

  // The running processes: each entry's text is the image path (a bare name
  // where no path was found) and its object the process id. False on failure.
  virtual bool ListProcesses(TStringList& processes) = 0;
  // Opens the process with the rights resume acts with (suspend and resume,
  // terminate, wait, query) and reads its creation time (FILETIME value).
  // Null, and `creationTime` untouched, when it cannot be opened or its creation time cannot be read.
  virtual TKernelHandle Open(std::uint32_t pid, std::uint64_t& creationTime) = 0;
  // Fills the kernel and user time and the memory counters of `details` through
  // the process's handle; a query that fails leaves its values alone. False for a null handle.
  virtual bool ReadUsage(HANDLE process, TProcessDetails& details) = 0;
  // One system-wide reading of every process: ids, creation times, image names,
  // times and memory in one call, with no handle per process (it also covers
  // processes that refuse to be opened, and gives the real CPU times where the
  // handle's query does not). The rows of one load come from it. False when
  // there is none: the process list is then the tool help one (ListProcesses).
  virtual bool TakeReading() { return false; }
  // The machine's physical memory in bytes, read with the last TakeReading
  // (also when the reading itself failed); 0 when it could not be read.
  virtual std::uint64_t PhysicalMemory() const { return 0; }
  virtual void DropReading() {}
  // The process with this id and creation time (0: any) in the reading: its
  // image name as the system gives it (no path; "" for none) and the times and
  // memory of `details`. False (outputs untouched) when the reading has no such process.
  virtual bool FindInReading(std::uint32_t, std::uint64_t, std::string&, TProcessDetails&) { return false; }
  // The full path of one process's image file; "" when it cannot be asked.
  virtual std::string ImagePath(std::uint32_t) { return {}; }
  // A full path for a bare image name by the search rules; the name itself when none is found.
  virtual std::string CompletePath(const std::string& name) { return name; }
  // ProductName, CompanyName and FileDescription of an image file; on failure
  // "", "" and ";;" and false.
  virtual bool ReadVersionStrings(const std::string& path, std::string& product, std::string& company,
                                  std::string& description) = 0;
  // TerminateProcess with exit code 0; true when it succeeded.
  virtual bool Terminate(HANDLE process) = 0;
  // Undoes the one suspension the sweep made (a suspension of someone else's stays); true when it woke.
  virtual bool Resume(HANDLE process) = 0;
  // True when the process has ended (a null handle: false, nothing is known).
  virtual bool HasEnded(HANDLE process) = 0;
  // True when Windows marks the process critical: ending it stops Windows.
  // A mark that cannot be read (or a null handle) counts as not critical.
  virtual bool IsCritical(HANDLE process) = 0;

  // When resume started (FILETIME value): QL lists only processes created
  // before it, so a younger process with a listed id is someone else's.
  std::uint64_t StartedAt() const { return startedAt_; }
  void SetStartedAt(std::uint64_t startedAt) { startedAt_ = startedAt; }

 private:
  std::uint64_t startedAt_ = 0;
};

// A given id opened under the one rule of what may be acted on: the process
// was created before resume started. `younger`: a process runs under the id
// but was created later (it is never touched); neither a handle nor `younger`:
// nothing could be opened (gone, or access refused).
struct TListedProcess {
  TKernelHandle process;
  std::uint64_t creationTime = 0;
  bool younger = false;
};
TListedProcess OpenListedProcess(TProcessSystem& system, std::uint32_t pid) noexcept;

// The real system: toolhelp, OpenProcess, GetProcessTimes, psapi, the version
// resource reader, TerminateProcess and NtResumeProcess.
class TWin32ProcessSystem : public TProcessSystem {
 public:
  bool ListProcesses(TStringList& processes) override;
  TKernelHandle Open(std::uint32_t pid, std::uint64_t& creationTime) override;
  bool ReadUsage(HANDLE process, TProcessDetails& details) override;
  bool TakeReading() override;
  std::uint64_t PhysicalMemory() const override { return physicalMemory_; }
  void DropReading() override;
  bool FindInReading(std::uint32_t pid, std::uint64_t creationTime, std::string& name,
                     TProcessDetails& details) override;
  std::string ImagePath(std::uint32_t pid) override;
  std::string CompletePath(const std::string& name) override;
  bool ReadVersionStrings(const std::string& path, std::string& product, std::string& company,
                          std::string& description) override;
  bool Terminate(HANDLE process) override;
  bool Resume(HANDLE process) override;
  bool HasEnded(HANDLE process) override;
  bool IsCritical(HANDLE process) override;

 private:
  TProcessReading reading_;
  std::uint64_t physicalMemory_ = 0;
};

// The one real system of the process; it starts with this process's own creation time.
TProcessSystem& Win32ProcessSystem();

// ProductName, CompanyName and FileDescription of an image file. On failure (no
// version information, no such file, no path) the outputs become "", "" and ";;"
// and the result is false.
bool ReadVersionStrings(const std::string& path, std::string& product, std::string& company,
                        std::string& description);
