/*
 * Builds the record of a process as a vector of texts indexed by field constants, and takes the
 * list row out of such a record. Five columns have a second field with a sort key, and sorting by
 * one of them is redirected to that key.
 */
#include "resume/suspended_record.h"

#include <utility>

#include "resume/row_text.h"

int SortFieldOfColumn(int column) {
  switch (column) {
    case FieldCpuNow:
      return KeyCpuNow;
    case FieldCpuTime:
      return KeyCpuTime;
    case FieldMemUsage:
      return KeyMemUsage;
    case FieldVmSize:
      return KeyVmSize;
    case FieldPid:
      return KeyPid;
    // A column without a key sorts by its own text; any other number also comes back unchanged.
    default:
      return column;
  }
}

std::string ExtractFileName(const std::string& path) {
  // A colon separates too, so C:a.exe gives a.exe. A path that ends in a separator gives an empty
  // name.
  const auto separator = path.find_last_of("\\:");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::uint64_t CpuSeconds(std::uint64_t kernelTime, std::uint64_t userTime) {
  // Both times lose their part below a millisecond before the sum: 25000000 and 5009999 give 2500
  // + 500, which is 3 seconds.
  return (kernelTime / 10000 + userTime / 10000) / 1000;
}

std::vector<std::string> BuildSuspendedRecord(std::uint32_t pid, TProcessState state,
                                              const TProcessDetails& details, std::optional<int> share) {
  const std::uint64_t cpuSeconds = CpuSeconds(details.kernelTime, details.userTime);
  const std::uint64_t memKib = details.pagefileUsage >> 10;
  const std::uint64_t vmKib = details.workingSetSize >> 10;
  // Sized first because the fields are assigned by index; one left unassigned stays empty.
  std::vector<std::string> fields(SuspendedFieldCount);
  fields[FieldProcess] = ExtractFileName(details.path);
  fields[FieldCpuNow] = ShareText(share);
  fields[FieldProduct] = details.product;
  fields[FieldState] = ProcessStateText(state);
  fields[FieldCpuTime] = CpuTimeText(cpuSeconds);
  fields[FieldMemUsage] = KiloText(memKib);
  fields[FieldVmSize] = KiloText(vmKib);
  fields[FieldDescription] = details.description;
  fields[FieldCompany] = details.company;
  fields[FieldPid] = std::to_string(pid);
  fields[FieldPath] = details.path;
  fields[KeyCpuNow] = ShareSortKey(share);
  fields[KeyCpuTime] = UpperHex(cpuSeconds, 8);
  fields[KeyMemUsage] = UpperHex(memKib, 16);
  fields[KeyVmSize] = UpperHex(vmKib, 16);
  fields[KeyPid] = UpperHex(pid, 8);
  return fields;
}

TSuspendedRow RowOfRecord(std::vector<std::string> fields) {
  fields.resize(SuspendedFieldCount);
  TSuspendedRow row;
  row.caption = std::move(fields[FieldProcess]);
  // Column 0 became the caption, so column 1 goes to sub-item 0.
  for (int column = 1; column < SuspendedColumnCount; ++column)
    row.subItems[static_cast<std::size_t>(column - 1)] = std::move(fields[static_cast<std::size_t>(column)]);
  return row;
}
