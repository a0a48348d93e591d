#include "resume/suspended_record.h"

#include <utility>

#include "resume/pid_list.h"
#include "resume/row_text.h"

std::string ExtractFileName(const std::string& path) {
  const auto separator = path.find_last_of("\\:");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::uint64_t CpuSeconds(std::uint64_t kernelTime, std::uint64_t userTime) {
  return (kernelTime / 10000 + userTime / 10000) / 1000;
}

std::vector<std::string> BuildSuspendedRecord(const TProcessDetails& details) {
  std::vector<std::string> fields(SuspendedFieldCount);
  fields[FieldProcess] = ExtractFileName(details.path);
  fields[FieldProduct] = details.product;
  fields[FieldState] = std::to_string(StateSuspended);
  fields[FieldCpuTime] = UpperHex(CpuSeconds(details.kernelTime, details.userTime), 8);
  fields[FieldMemUsage] = UpperHex(details.pagefileUsage >> 10, 16);
  fields[FieldVmSize] = UpperHex(details.workingSetSize >> 10, 16);
  fields[FieldDescription] = details.description;
  fields[FieldCompany] = details.company;
  fields[FieldPid] = UpperHex(details.pid, 8);
  fields[FieldPath] = details.path;
  return fields;
}

std::uint32_t RecordPid(const std::string& pidField) {
  return static_cast<std::uint32_t>(HexOrZero(pidField));
}

std::int32_t RecordState(const std::string& stateField, std::int32_t fallback) {
  return DecimalOrDefault(stateField, fallback);
}

TSuspendedRow RenderSuspendedRow(std::vector<std::string> fields) {
  fields.resize(SuspendedFieldCount);
  const std::uint64_t pid = HexOrZero(fields[FieldPid]);
  const std::uint64_t cpu = HexOrZero(fields[FieldCpuTime]);
  const std::uint64_t mem = HexOrZero(fields[FieldMemUsage]);
  const std::uint64_t vm = HexOrZero(fields[FieldVmSize]);
  const auto state = static_cast<std::uint8_t>(RecordState(fields[FieldState], 0) & 0xFF);

  TSuspendedRow row;
  row.caption = std::move(fields[FieldProcess]);
  row.subItems = {std::move(fields[FieldProduct]),
                  ProcessStateText(state),
                  CpuTimeText(cpu),
                  KiloText(mem),
                  KiloText(vm),
                  std::move(fields[FieldDescription]),
                  std::move(fields[FieldCompany]),
                  std::to_string(pid),
                  std::move(fields[FieldPath])};
  return row;
}
