#pragma once
// What resume knows of one listed process, as measured: the facts every
// decision reads (the order, the mark, the suspect line) and every column text
// is made from. Platform-free; the handle and the icon are the entry's
// (suspended_entry.h).

#include <cstdint>
#include <optional>
#include <string>

#include "base/file_name.h"
#include "resume/window_facts.h"

// What a process's state is.
enum TProcessState : std::uint8_t { StateRunning = 0, StateSuspended = 1, StateTerminated = 2 };

// Description stored for an image whose version information cannot be read.
inline constexpr const char* NoVersionDescription = ";;";

// What is gathered about a listed process while the table loads. Text is UTF-8.
struct TProcessDetails {
  std::string path;  // image path, or a bare name when no path was found
  std::string product;
  std::string company;
  std::string description = NoVersionDescription;
  std::uint64_t kernelTime = 0;      // 100 ns units
  std::uint64_t userTime = 0;        // 100 ns units
  std::uint64_t pagefileUsage = 0;   // bytes: the private commit, shown as "Mem usage"
  std::uint64_t workingSetSize = 0;  // bytes: the working set, shown as "VM size"
  std::uint64_t privateBytes = 0;    // bytes: the process's own memory (the memory suspect)
};

struct TProcessFacts {
  std::uint32_t processId = 0;
  // FILETIME value: the process was created before resume started (see OpenListedProcess).
  std::uint64_t creationTime = 0;
  TProcessState state = StateSuspended;
  // The process's share of all processors during QL's sample, in hundredths of
  // a percent (base/contract.h); none when no figure came.
  std::optional<int> share;
  // Its main window on the user's desktop at the hotkey, as QL read it; none
  // when it showed no window or QL read none.
  std::optional<TWindowFacts> window;
  TProcessDetails details;
};

// Whole CPU seconds: each time cut to whole milliseconds first, then their sum to seconds.
std::uint64_t CpuSeconds(std::uint64_t kernelTime, std::uint64_t userTime);
