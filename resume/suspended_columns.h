#pragma once
// The columns of the suspended-process table, once: caption, width and
// alignment for the layout, how a process's facts become the column's text, and
// the fixed-width sort key of a column whose text does not sort by value. The
// layout, the store's records and the tests all read this table; a new column
// is one row here and the figure it shows.
//
// A record of the store holds the column texts in column order, then the sort
// keys of the columns that have one (in column order), then the rank of the
// process in the suspects' order. The binding sorts by stored text, so each key
// is upper-case hexadecimal of a fixed width. Nothing is ever read back from a
// record to decide anything: the facts stay in the typed entry.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resume/process_facts.h"

enum class TColumnAlignment { Left, Right };

struct TSuspendedColumn {
  const char* caption;
  int width;  // at 96 pixels per inch
  TColumnAlignment alignment;
  std::string (*text)(const TProcessFacts& facts);
  // Null: the column sorts by its own text.
  std::string (*sortKey)(const TProcessFacts& facts);
};

std::span<const TSuspendedColumn> SuspendedColumns();
int SuspendedColumnCount();
// The index of the column with this caption; -1 when there is none.
int ColumnIndex(std::string_view caption);

// The column number the binding is told to sort by for the suspects' order:
// no header shows it, and it sorts by the rank stored with each record.
int SuspectOrderColumn();
// The stored field a column sorts by: its sort key where it has one, else its own
// text; the rank for SuspectOrderColumn().
int SortFieldOfColumn(int column);
// How many fields a record holds.
int SuspendedFieldCount();

// The stored fields of a process's record: the column texts, the sort keys,
// then `suspectRank` (0 for the first suspect).
std::vector<std::string> BuildSuspendedRecord(const TProcessFacts& facts, int suspectRank);

// What one row shows: the caption and the sub-item texts.
struct TSuspendedRow {
  std::string caption;
  std::vector<std::string> subItems;
};

// The row of stored fields: their column texts as they are (missing fields read as empty).
TSuspendedRow RowOfRecord(std::vector<std::string> fields);
