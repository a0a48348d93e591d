#pragma once
// One record of the suspended-process table as the store keeps it: the texts
// each column shows, followed by the fixed-width sort keys of the numeric
// columns (the binding sorts by stored text). The facts behind a record (id,
// handle, state, figures) live in its typed entry (suspended_entry.h); nothing
// is ever read back from these texts. Column index = display field index.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum TSuspendedField : int {
  // Display texts, one per list-view column.
  FieldProcess = 0,
  FieldCpuNow = 1,  // the share of the processors during QL's sample
  FieldProduct = 2,
  FieldState = 3,
  FieldCpuTime = 4,
  FieldMemUsage = 5,
  FieldVmSize = 6,
  FieldDescription = 7,
  FieldCompany = 8,
  FieldPid = 9,
  FieldPath = 10,
  SuspendedColumnCount = 11,
  // Sort keys: upper-case hexadecimal of fixed width, so text order is numeric order.
  KeyCpuNow = SuspendedColumnCount,
  KeyCpuTime,
  KeyMemUsage,
  KeyVmSize,
  KeyPid,
  SuspendedFieldCount,
};

// The stored field a column sorts by: its sort key where it has one, else its own text.
int SortFieldOfColumn(int column);

// What a process's state is; the typed entry holds it.
enum TProcessState : std::uint8_t { StateRunning = 0, StateSuspended = 1, StateTerminated = 2 };

// Description stored for an image whose version information cannot be read.
inline constexpr const char* NoVersionDescription = ";;";

// What is gathered about a listed process while the table loads.
struct TProcessDetails {
  std::string path;  // image path, or a bare name when no path was found
  std::string product;
  std::string company;
  std::string description = NoVersionDescription;
  std::uint64_t kernelTime = 0;      // 100 ns units
  std::uint64_t userTime = 0;        // 100 ns units
  std::uint64_t pagefileUsage = 0;   // bytes
  std::uint64_t workingSetSize = 0;  // bytes
  std::uint64_t privateBytes = 0;    // bytes: the process's own memory
};

// The text after the last "\" or ":" of `path`; all of it when there is none.
std::string ExtractFileName(const std::string& path);

// Whole CPU seconds: each time cut to whole milliseconds first, then their sum to seconds.
std::uint64_t CpuSeconds(std::uint64_t kernelTime, std::uint64_t userTime);

// The stored fields of a process's record: the column texts, then the sort keys.
// "Mem usage" is the page-file usage and "VM size" the working set.
// `share`: the process's share of all processors (none: the column stays empty).
std::vector<std::string> BuildSuspendedRecord(std::uint32_t pid, TProcessState state,
                                              const TProcessDetails& details, std::optional<int> share = {});

// What one row shows: the caption and the sub-item texts.
struct TSuspendedRow {
  std::string caption;
  std::array<std::string, SuspendedColumnCount - 1> subItems;
};

// The row of stored fields: their column texts as they are (missing fields read as empty).
TSuspendedRow RowOfRecord(std::vector<std::string> fields);
