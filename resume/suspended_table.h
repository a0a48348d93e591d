#pragma once
// TSuspendedTable: the table of the processes QL suspended, as the emergency
// window shows it. It holds the process ids it was made with, loads the ones
// still running into its record store (sorted by CPU time, most first), draws
// the rows of the list view from that store, and ends or wakes the processes of
// chosen rows. It asks the system about processes only through TProcessSystem.
//
// Drawing: an owner-data list view asks for every cell of a row on its own. The
// table renders a row once, reading its record under one hold of the store lock,
// and answers the other cells from the rendered row; any change of the store
// (load, sort, removal, clear) drops the rendered rows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "resume/suspended_record.h"

class TComponent;
class TListItem;
class TListView;
class TMokDb;
class TMokDbView;
class TMokFileIcons;
class TObject;
class TProcessSystem;
class TSafeClosing;

class TSuspendedTable {
 public:
  // Makes the store and its binding as components of `owner` (named
  // "dataSuspended" and "dataViewSuspended") and binds them to `list`.
  // safeClosing (may be null) is told of every process the table ends.
  TSuspendedTable(TComponent* owner, TListView* list, std::vector<std::int32_t> pids, TProcessSystem& system,
                  TSafeClosing* safeClosing = nullptr);
  ~TSuspendedTable();
  TSuspendedTable(const TSuspendedTable&) = delete;
  TSuspendedTable& operator=(const TSuspendedTable&) = delete;

  TMokDb* Data() const { return data_; }
  TMokDbView* View() const { return view_; }
  // A process-id list was given; without one there is nothing to load and the window closes at once.
  bool ListGiven() const { return !pids_.empty(); }
  int RecordCount() const;

  // Icons of the rows' images; null draws no image.
  void SetIcons(TMokFileIcons* icons) { icons_ = icons; }

  // Empties the table, then gathers every listed process that still runs.
  // `onFirstFound` runs once before the details are gathered when at least one
  // listed process runs; `betweenProcesses` runs after each record is added.
  // Ends sorted by CPU time, most first, with the list refreshed.
  void Load(const std::function<void()>& onFirstFound, const std::function<void()>& betweenProcesses);
  // Ends or wakes the processes of the selected rows (or of all rows) and
  // drops the records of those that were ended or woken. Processes no messages.
  void ActOn(bool resumeProcesses, bool terminateProcesses, bool selectedOnly);

  // Fills `item` with the row of record `recordIndex` (no rendered row is kept).
  void ShowRecord(TListItem& item, int recordIndex);
  // How many records the drawing has read since the table was made.
  int RecordReads() const { return recordReads_; }

 private:
  struct TDrawnRow {
    TSuspendedRow row;
    int image = -1;
  };

  TProcessDetails GatherDetails(std::uint32_t pid, const std::string& path);
  TDrawnRow RenderRecord(int recordIndex);
  // The list view's requests: one item, and a range it is about to draw.
  void FetchItem(TListItem& item);
  void PrepareRows(int first, int last);
  const TDrawnRow* RowOfItem(int itemIndex);
  void DropRows();

  TMokDb* data_ = nullptr;      // owned by the owner component
  TMokDbView* view_ = nullptr;  // owned by the owner component
  TListView* list_ = nullptr;
  std::vector<std::int32_t> pids_;
  TProcessSystem& system_;
  TSafeClosing* safeClosing_;
  TMokFileIcons* icons_ = nullptr;
  // Rendered rows by item index, sized to the record count when last dropped.
  std::vector<std::optional<TDrawnRow>> rows_;
  int recordReads_ = 0;
};
