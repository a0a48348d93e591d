/*
 * Turns the facts of a process into the text fields of one stored record, and such a record into
 * the row the list shows. One constant table drives this: the field counts, the sort fields and
 * the record layout are all worked out from its rows, so they stay in step when a column is added
 * or moved. The sort field lookup and the record builder must agree on the order of the keys.
 */
#include "resume/suspended_columns.h"

#include <iterator>
#include <utility>

#include "resume/row_text.h"

// Each time is cut to whole milliseconds before the two are added, so 9999999 and 1 give 999 + 0
// and thus 0 seconds, not 1.
std::uint64_t CpuSeconds(std::uint64_t kernelTime, std::uint64_t userTime) {
  return (kernelTime / 10000 + userTime / 10000) / 1000;
}

namespace {

using TFacts = TProcessFacts;

std::uint64_t CpuSecondsOf(const TFacts& f) { return CpuSeconds(f.details.kernelTime, f.details.userTime); }
std::uint64_t MemKib(const TFacts& f) { return f.details.pagefileUsage >> 10; }
std::uint64_t VmKib(const TFacts& f) { return f.details.workingSetSize >> 10; }

constexpr auto L = TColumnAlignment::Left;
constexpr auto R = TColumnAlignment::Right;

// An entry's position is both its column number and its field number in a record. The numeric
// columns carry a key because as text 10 sorts before 9, while 0000000A sorts after 00000009.
const TSuspendedColumn kColumns[] = {
    {"Process", 130, L, [](const TFacts& f) { return ExtractFileName(f.details.path); }, nullptr},
    {"CPU now", 64, R, [](const TFacts& f) { return ShareText(f.share); },
     [](const TFacts& f) { return ShareSortKey(f.share); }},
    {"Window", 200, L, [](const TFacts& f) { return WindowText(f.window); }, nullptr},
    {"Product", 160, L, [](const TFacts& f) { return f.details.product; }, nullptr},
    {"State", 88, L, [](const TFacts& f) { return ProcessStateText(f.state); }, nullptr},
    {"CPU time", 88, L, [](const TFacts& f) { return CpuTimeText(CpuSecondsOf(f)); },
     [](const TFacts& f) { return UpperHex(CpuSecondsOf(f), 8); }},
    {"Mem usage", 88, R, [](const TFacts& f) { return KiloText(MemKib(f)); },
     [](const TFacts& f) { return UpperHex(MemKib(f), 16); }},
    {"VM size", 88, R, [](const TFacts& f) { return KiloText(VmKib(f)); },
     [](const TFacts& f) { return UpperHex(VmKib(f), 16); }},
    {"Description", 150, L, [](const TFacts& f) { return f.details.description; }, nullptr},
    {"Company", 150, L, [](const TFacts& f) { return f.details.company; }, nullptr},
    {"PID", 50, L, [](const TFacts& f) { return std::to_string(f.processId); },
     [](const TFacts& f) { return UpperHex(f.processId, 8); }},
    {"Path", 180, L, [](const TFacts& f) { return f.details.path; }, nullptr},
};

int KeyCount() {
  int keys = 0;
  for (const auto& column : kColumns) keys += column.sortKey ? 1 : 0;
  return keys;
}

}  // namespace

std::span<const TSuspendedColumn> SuspendedColumns() { return kColumns; }

int SuspendedColumnCount() { return static_cast<int>(std::size(kColumns)); }

int ColumnIndex(std::string_view caption) {
  for (int i = 0; i < SuspendedColumnCount(); ++i)
    if (caption == kColumns[static_cast<std::size_t>(i)].caption) return i;
  return -1;
}

int SuspectOrderColumn() { return SuspendedColumnCount(); }

int SuspendedFieldCount() { return SuspendedColumnCount() + KeyCount() + 1; }

int SortFieldOfColumn(int column) {
  // This test must come first: the range check below would return the number unchanged, and that
  // is the field of the first sort key.
  if (column == SuspectOrderColumn()) return SuspendedFieldCount() - 1;
  if (column < 0 || column >= SuspendedColumnCount()) return column;
  if (!kColumns[static_cast<std::size_t>(column)].sortKey) return column;
  // Keys follow the column texts, so the field is the column count plus the keys of earlier
  // columns: for Mem usage, 12 + 2 = 14.
  int field = SuspendedColumnCount();
  for (int i = 0; i < column; ++i) field += kColumns[static_cast<std::size_t>(i)].sortKey ? 1 : 0;
  return field;
}

std::vector<std::string> BuildSuspendedRecord(const TProcessFacts& facts, int suspectRank) {
  std::vector<std::string> fields;
  fields.reserve(static_cast<std::size_t>(SuspendedFieldCount()));
  for (const auto& column : kColumns) fields.push_back(column.text(facts));
  for (const auto& column : kColumns)
    if (column.sortKey) fields.push_back(column.sortKey(facts));
  // A negative rank is stored as 0 and so sorts level with the first suspect.
  fields.push_back(UpperHex(static_cast<std::uint64_t>(suspectRank < 0 ? 0 : suspectRank), 8));
  return fields;
}

TSuspendedRow RowOfRecord(std::vector<std::string> fields) {
  // Pads a short record with empty strings, so the moves below stay in range.
  fields.resize(static_cast<std::size_t>(SuspendedFieldCount()));
  TSuspendedRow row;
  row.caption = std::move(fields[0]);
  for (int column = 1; column < SuspendedColumnCount(); ++column)
    row.subItems.push_back(std::move(fields[static_cast<std::size_t>(column)]));
  return row;
}
