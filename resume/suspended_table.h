#pragma once
// TSuspendedTable: the table of the processes QL suspended, as the emergency
// window shows it. It holds the process ids it was made with and opens each
// once while loading (only a process created before resume started can be one
// QL listed). Each listed process that still runs becomes a typed entry with
// its handle and a record of display texts in the store (in the suspects'
// order, suspect_order.h); every action goes through the entries' handles.
// Rows come first, from the one system-wide reading (names, ids, creation
// times, figures) and one path query per listed process; the version strings
// and icons of the rows follow a row at a time (FillNextDetails), into the
// same records, so the order and the selection stay. Given ids that
// still run but are missing from the process list are kept (not shown) and
// woken with the rest at the close. It asks the system about processes only
// through TProcessSystem.
//
// Entries and store records are kept in the same order (the table sets no
// filter on the binding), so record r is entry r.
//
// Drawing: an owner-data list view asks for every cell of a row on its own. The
// table renders a row once, reading its record under one hold of the store lock,
// and answers the other cells from the rendered row; any change of the store
// (load, sort, removal, clear) drops the rendered rows.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/string_list.h"
#include "resume/pid_list.h"
#include "resume/suspended_columns.h"
#include "resume/suspended_entry.h"

class TComponent;
class TListItem;
class TListView;
class TMokDb;
class TMokDbView;
class TMokFileIcons;
class TObject;
class TProcessSystem;
class TSafeClosing;

// What loading could not show.
enum class TLoadGap {
  None,
  ListFailed,  // the process list could not be taken: no given id became a row
  IdsMissing,  // given ids that still run were missing from the process list
};

class TSuspendedTable {
 public:
  // Makes the store and its binding as components of `owner` (named
  // "dataSuspended" and "dataViewSuspended") and binds them to `list`.
  // safeClosing (may be null) is told of every process the table ends.
  // `items`: the processes of the command line with QL's shares where it measured them.
  TSuspendedTable(TComponent* owner, TListView* list, std::vector<TActivationItem> items,
                  TProcessSystem& system, TSafeClosing* safeClosing = nullptr);
  ~TSuspendedTable();
  TSuspendedTable(const TSuspendedTable&) = delete;
  TSuspendedTable& operator=(const TSuspendedTable&) = delete;

  TMokDb* Data() const { return data_; }
  TMokDbView* View() const { return view_; }
  // A process-id list was given; without one there is nothing to load and the window closes at once.
  bool ListGiven() const { return !items_.empty(); }
  // The item showing the strongest suspect (never selected for the user).
  bool IsMarkedItem(int itemIndex) const;
  // The line naming the suspects, made while loading; "" when no figures came.
  const std::string& SuspectLine() const { return suspectLine_; }
  int RecordCount() const;
  // The entry of store record `recordIndex`.
  const TSuspendedEntry& Entry(int recordIndex) const {
    return entries_.at(static_cast<std::size_t>(recordIndex));
  }
  TLoadGap Gap() const { return gap_; }

  // Icons of the rows' images; null draws no image.
  void SetIcons(TMokFileIcons* icons) { icons_ = icons; }

  // Empties the table, then opens every given id and makes a row of each that
  // still runs: name, figures, id and path from the system-wide reading (tool
  // help where it fails), the version strings and icon not yet. Ends sorted in
  // the suspects' order with the list told its count once and invalidated, not
  // painted. Processes no messages.
  void Load();
  // Reads the version strings (once per image path) and the icon of the first
  // row, in the order shown, that lacks them, writes them into its record and
  // marks its item for the next paint. False when no row lacks them.
  bool FillNextDetails();
  bool DetailsPending() const;
  // Ends or wakes the processes of the selected rows (or of all rows) and
  // drops the records of those that were ended, woken or found gone. Processes no messages.
  void ActOn(bool resumeProcesses, bool terminateProcesses, bool selectedOnly);
  // The names of the selected rows' processes that Windows marks critical,
  // each name once, in row order; read through the rows' handles.
  std::vector<std::string> SelectedCriticalNames();
  // The close: wakes every process still listed, shown or not.
  void WakeAll();
  // Every given id was ended by the user, woken or had gone, and the process
  // list was complete: nothing resume was handed stays suspended. A given id
  // under a process younger than resume is never counted as gone: resume
  // cannot tell a reused id from a clock that stepped back.
  bool EveryProcessAccounted() const;

  // Fills `item` with the row of record `recordIndex`, rendered from the store
  // once and kept until the records change (a new sort keeps them).
  void ShowRecord(TListItem& item, int recordIndex);
  // How many records the drawing has read since the table was made.
  int RecordReads() const { return recordReads_; }

 private:
  struct TDrawnRow {
    TSuspendedRow row;
    int image = -1;
  };

  // Where the rows of one load come from: the system-wide reading, else the
  // tool help list; a test build can make it leave out one given id.
  struct TRowSource {
    bool reading = false;
    TStringList processes;
    bool hides = false;
    std::uint32_t hidden = 0;
  };
  struct TVersionStrings {
    std::string product, company, description;
  };

  TRowSource TakeRowSource();
  bool SourceHas(const TRowSource& source, std::uint32_t pid);
  // Fills the entry's path and figures from the source; false when the source lacks the process.
  bool FindRow(const TRowSource& source, TSuspendedEntry& entry);
  const TVersionStrings& VersionStringsOf(const std::string& path);
  int NextRecordWithoutDetails() const;
  void MarkStrongest();
  // Each entry's facts, in record order.
  std::vector<TProcessFacts> FactsInRecordOrder() const;
  // Wakes (or ends) one entry through its handle; true when it left the suspended state.
  bool Act(TSuspendedEntry& entry, bool resumeProcess, bool terminateProcess);
  TDrawnRow RenderRecord(int recordIndex);
  // The rendered row of a record; null for a record that is not there.
  const TDrawnRow* DrawnRowOf(int recordIndex);
  void DropRows();

  TMokDb* data_ = nullptr;      // owned by the owner component
  TMokDbView* view_ = nullptr;  // owned by the owner component
  TListView* list_ = nullptr;
  std::vector<TActivationItem> items_;
  int markedRecord_ = -1;  // the strongest suspect's entry; -1 for none
  std::string suspectLine_;
  TProcessSystem& system_;
  TSafeClosing* safeClosing_;
  TMokFileIcons* icons_ = nullptr;
  std::vector<TSuspendedEntry> entries_;   // one per store record, in store order
  std::vector<TSuspendedEntry> unlisted_;  // given ids that run but are not in the process list
  int untied_ = 0;  // given ids whose process reads as created after resume started
  TLoadGap gap_ = TLoadGap::None;
  // Rendered rows by record index, sized to the record count when last dropped.
  std::vector<std::optional<TDrawnRow>> rows_;
  int recordReads_ = 0;
  // Version strings by image path, read once each.
  std::map<std::string, TVersionStrings> versions_;
};
