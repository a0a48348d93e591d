#pragma once
// One record of the suspended-process table: what is gathered about a listed
// process, the ten stored fields built from it, and the row texts drawn from
// the fields. Field index = list-view column index.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum TSuspendedField : int {
  FieldProcess = 0,
  FieldProduct = 1,
  FieldState = 2,
  FieldCpuTime = 3,
  FieldMemUsage = 4,
  FieldVmSize = 5,
  FieldDescription = 6,
  FieldCompany = 7,
  FieldPid = 8,
  FieldPath = 9,
  SuspendedFieldCount = 10,
};

// State codes held in field 2 (decimal text).
enum TProcessState : std::uint8_t { StateRunning = 0, StateSuspended = 1, StateTerminated = 2 };

// Description stored for an image whose version information cannot be read.
inline constexpr const char* NoVersionDescription = ";;";

struct TProcessDetails {
  std::uint32_t pid = 0;
  std::string path;  // image path, or a bare name when no path was found
  std::string product;
  std::string company;
  std::string description = NoVersionDescription;
  std::uint64_t kernelTime = 0;      // 100 ns units
  std::uint64_t userTime = 0;        // 100 ns units
  std::uint64_t pagefileUsage = 0;   // bytes
  std::uint64_t workingSetSize = 0;  // bytes
};

// The text after the last "\" or ":" of `path`; all of it when there is none.
std::string ExtractFileName(const std::string& path);

// Whole CPU seconds: each time cut to whole milliseconds first, then their sum to seconds.
std::uint64_t CpuSeconds(std::uint64_t kernelTime, std::uint64_t userTime);

// The ten stored fields of a freshly made record (state "1").
std::vector<std::string> BuildSuspendedRecord(const TProcessDetails& details);

// What one row shows: the caption and the nine sub-item texts.
struct TSuspendedRow {
  std::string caption;
  std::array<std::string, SuspendedFieldCount - 1> subItems;
};

// The row drawn for stored fields (missing fields read as empty texts).
TSuspendedRow RenderSuspendedRow(std::vector<std::string> fields);

// The process id held in field 8 of a record (0 when it is not hexadecimal).
std::uint32_t RecordPid(const std::string& pidField);

// The state code of field 2 read as decimal, `fallback` when it is not a number.
std::int32_t RecordState(const std::string& stateField, std::int32_t fallback);
