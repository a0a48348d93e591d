#pragma once
// A stand-in for the system the suspended-process table asks: processes that
// exist only in the test, with the CPU times the test chooses (under Wine every
// process reports the caller's times), and a record of what was ended or woken.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "resume/process_system.h"

struct TFakeProcess {
  std::uint32_t pid = 0;
  std::string path;
  std::uint64_t cpuSeconds = 0;
};

class TFakeProcessSystem : public TProcessSystem {
 public:
  explicit TFakeProcessSystem(std::vector<TFakeProcess> processes) : processes_(std::move(processes)) {}

  bool ListProcesses(TStringList& processes) override;
  bool ReadUsage(std::uint32_t pid, TProcessDetails& details) override;
  bool ReadVersionStrings(const std::string& path, std::string& product, std::string& company,
                          std::string& description) override;
  bool Terminate(std::uint32_t pid) override;
  bool Resume(std::uint32_t pid) override;

  // Runs inside ReadUsage, that is while the table is being gathered.
  std::function<void(std::uint32_t pid)> onReadUsage;
  // Runs inside Terminate, that is inside an End process action.
  std::function<void(std::uint32_t pid)> onTerminate;

  std::vector<std::uint32_t> terminated;
  std::vector<std::uint32_t> resumed;

 private:
  bool Exists(std::uint32_t pid) const;
  std::vector<TFakeProcess> processes_;
};
