#include "resume/suspended_table.h"

#include <utility>

#include "base/fault_point.h"
#include "core/string_list.h"
#include "resume/process_system.h"
#include "resume/safe_closing.h"
#include "store/mok_db.h"
#include "store/mok_db_view.h"
#include "system/file_icons.h"
#include "ui/controls/list_view.h"

namespace {

// The first entry of the process list with this id; -1 when none.
int FindProcessEntry(const TStringList& processes, std::int32_t pid) {
  for (int i = 0; i < processes.Count(); ++i)
    if (static_cast<std::uint32_t>(processes.Objects(i)) == static_cast<std::uint32_t>(pid)) return i;
  return -1;
}

TStringList FieldList(const std::vector<std::string>& fields) {
  TStringList list;
  for (const auto& field : fields) list.Add(field);
  return list;
}

}  // namespace

TSuspendedTable::TSuspendedTable(TComponent* owner, TListView* list, std::vector<std::int32_t> pids,
                                 TProcessSystem& system, TSafeClosing* safeClosing)
    : list_(list), pids_(std::move(pids)), system_(system), safeClosing_(safeClosing) {
  data_ = new TMokDb(owner);
  data_->SetName("dataSuspended");
  data_->SetInterlocked(true);
  view_ = new TMokDbView(owner);
  view_->SetName("dataViewSuspended");
  view_->SetAutoColumns(false);
  view_->SetRunning(false);
  view_->SetListView(list_);
  view_->SetData(data_);
  // The binding answers the list item by item from the store; the table
  // answers from its rendered rows instead. A header click re-sorts: the rows
  // are dropped first, so the repaint inside the sort renders them anew.
  list_->OnData = [this](TObject*, TListItem& item) { FetchItem(item); };
  list_->OnDataHint = [this](TObject*, int first, int last) { PrepareRows(first, last); };
  list_->OnColumnClick = [this](TObject* sender, int column) {
    DropRows();
    view_->ColumnClick(sender, column);
  };
}

TSuspendedTable::~TSuspendedTable() {
  // The list and the store outlive the table (their owner frees them later).
  list_->OnData = nullptr;
  list_->OnDataHint = nullptr;
  list_->OnColumnClick = nullptr;
}

int TSuspendedTable::RecordCount() const { return data_->RecordCount(); }

TProcessDetails TSuspendedTable::GatherDetails(std::uint32_t pid, const std::string& path) {
  TProcessDetails details;
  details.pid = pid;
  details.path = path;
  system_.ReadVersionStrings(path, details.product, details.company, details.description);
  system_.ReadUsage(pid, details);
  return details;
}

void TSuspendedTable::Load(const std::function<void()>& onFirstFound,
                           const std::function<void()>& betweenProcesses) {
  view_->ClearAll();
  DropRows();
  TStringList processes;
  system_.ListProcesses(processes);
  bool anyListed = false;
  for (std::int32_t pid : pids_) anyListed = anyListed || FindProcessEntry(processes, pid) >= 0;
  if (anyListed && onFirstFound) onFirstFound();
  for (std::int32_t pid : pids_) {
    const int entry = FindProcessEntry(processes, pid);
    if (entry < 0) continue;
    const auto details =
        GatherDetails(static_cast<std::uint32_t>(processes.Objects(entry)), processes[entry]);
    TStringList fields = FieldList(BuildSuspendedRecord(details));
    view_->AddRecord(fields);
    if (betweenProcesses) betweenProcesses();
  }
  // Dropped before the sort: the sort repaints with the new order.
  DropRows();
  view_->SortBy(FieldCpuTime, false);
  view_->UpdateView(true, false);
}

void TSuspendedTable::ActOn(bool resumeProcesses, bool terminateProcesses, bool selectedOnly) {
  std::vector<int> targets;
  if (selectedOnly) {
    view_->GetSelectedRecords(targets);
  } else {
    for (int r = 0; r < view_->RecordCount(); ++r) targets.push_back(r);
  }
  for (int r : targets) {
    TStringList record;
    data_->GetRecord(r, record);
    const std::uint32_t pid = record.Count() > FieldPid ? RecordPid(record[FieldPid]) : 0;
    if (terminateProcesses) {
      if (system_.Terminate(pid)) {
        if (safeClosing_) safeClosing_->RememberEnded(pid);
        view_->SetValue(r, FieldState, std::to_string(StateTerminated));
      }
    } else if (resumeProcesses) {
      if (system_.Resume(pid)) view_->SetValue(r, FieldState, std::to_string(StateRunning));
    }
  }
  std::vector<int> finished;
  for (int i = 0; i < view_->RecordCount(); ++i) {
    std::string state;
    data_->GetValue(i, FieldState, state);
    const std::int32_t code = RecordState(state, 3);
    if (code == StateRunning || code == StateTerminated) finished.push_back(i);
  }
  if (finished.empty()) return;
  view_->DeleteRecords(finished);
  DropRows();  // before the refresh, which rebuilds the order and repaints
  view_->UpdateView(true, true);
}

TSuspendedTable::TDrawnRow TSuspendedTable::RenderRecord(int recordIndex) {
  FaultAt("show-item");
  TStringList stored;
  // One round trip for the whole record; a record that is gone (the list may
  // ask while a removal runs) draws as an empty row.
  data_->TryGetRecord(recordIndex, stored);
  ++recordReads_;
  std::vector<std::string> fields;
  fields.reserve(SuspendedFieldCount);
  for (int i = 0; i < stored.Count(); ++i) fields.push_back(stored[i]);
  TDrawnRow drawn;
  drawn.row = RenderSuspendedRow(std::move(fields));
  drawn.image = icons_ ? icons_->IconForProcessPath(drawn.row.subItems[FieldPath - 1]) : -1;
  return drawn;
}

void TSuspendedTable::ShowRecord(TListItem& item, int recordIndex) {
  const TDrawnRow drawn = RenderRecord(recordIndex);
  item.Caption = drawn.row.caption;
  item.SubItems.Clear();
  for (const auto& text : drawn.row.subItems) item.SubItems.Add(text);
  item.ImageIndex = drawn.image;
}

const TSuspendedTable::TDrawnRow* TSuspendedTable::RowOfItem(int itemIndex) {
  // The list may still show an older count while a batch of changes runs.
  if (itemIndex < 0 || itemIndex >= static_cast<int>(rows_.size())) return nullptr;
  auto& slot = rows_[static_cast<std::size_t>(itemIndex)];
  if (!slot) slot = RenderRecord(view_->RecordOfItem(itemIndex));
  return &*slot;
}

void TSuspendedTable::FetchItem(TListItem& item) {
  item.Caption.clear();
  item.SubItems.Clear();
  item.ImageIndex = -1;
  const TDrawnRow* drawn = RowOfItem(item.Index());
  if (!drawn) return;
  item.Caption = drawn->row.caption;
  for (const auto& text : drawn->row.subItems) item.SubItems.Add(text);
  item.ImageIndex = drawn->image;
}

void TSuspendedTable::PrepareRows(int first, int last) {
  for (int i = first; i <= last; ++i)
    if (!RowOfItem(i)) break;
}

void TSuspendedTable::DropRows() {
  rows_.assign(static_cast<std::size_t>(data_->RecordCount()), std::nullopt);
}
