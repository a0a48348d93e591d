#pragma once
// Everything the suspended-process table asks the system about a process:
// the process list, its times and memory, the version strings of its image,
// ending it and waking it. One interface, so a test can stand in for the
// parts the system under test cannot show (CPU times of other processes).

#include <cstdint>
#include <string>

#include "core/string_list.h"
#include "resume/suspended_record.h"

class TProcessSystem {
 public:
  virtual ~TProcessSystem() = default;

  // The running processes: each entry's text is the image path (a bare name
  // where no path was found) and its object the process id. False on failure.
  virtual bool ListProcesses(TStringList& processes) = 0;
  // Opens the process once and fills the kernel and user time and the two
  // memory counters of `details`; a query that fails leaves its values alone.
  // False when the process cannot be opened.
  virtual bool ReadUsage(std::uint32_t pid, TProcessDetails& details) = 0;
  // ProductName, CompanyName and FileDescription of an image file; on failure
  // "", "" and ";;" and false.
  virtual bool ReadVersionStrings(const std::string& path, std::string& product, std::string& company,
                                  std::string& description) = 0;
  // TerminateProcess with exit code 0; true when it succeeded.
  virtual bool Terminate(std::uint32_t pid) = 0;
  // Wakes a suspended process however often it was suspended; true when it woke.
  virtual bool Resume(std::uint32_t pid) = 0;
};

// The real system: toolhelp, OpenProcess, GetProcessTimes, psapi, the version
// resource reader, TerminateProcess and NtResumeProcess.
class TWin32ProcessSystem : public TProcessSystem {
 public:
  bool ListProcesses(TStringList& processes) override;
  bool ReadUsage(std::uint32_t pid, TProcessDetails& details) override;
  bool ReadVersionStrings(const std::string& path, std::string& product, std::string& company,
                          std::string& description) override;
  bool Terminate(std::uint32_t pid) override;
  bool Resume(std::uint32_t pid) override;
};

// The one real system of the process (stateless).
TProcessSystem& Win32ProcessSystem();

// ProductName, CompanyName and FileDescription of an image file. On failure (no
// version information, no such file, no path) the outputs become "", "" and ";;"
// and the result is false.
bool ReadVersionStrings(const std::string& path, std::string& product, std::string& company,
                        std::string& description);
