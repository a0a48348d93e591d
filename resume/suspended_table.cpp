#include "resume/suspended_table.h"

#include <algorithm>
#include <utility>

#include "base/fault_point.h"
#include "core/string_list.h"
#include "resume/process_system.h"
#include "resume/safe_closing.h"
#include "resume/suspect_line.h"
#include "resume/suspect_order.h"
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

TSuspendedEntry EntryOf(std::uint32_t pid, TListedProcess listed) {
  TSuspendedEntry entry;
  entry.facts.processId = pid;
  entry.facts.creationTime = listed.creationTime;
  entry.process = std::move(listed.process);
  return entry;
}

}  // namespace

TSuspendedTable::TSuspendedTable(TComponent* owner, TListView* list, std::vector<TActivationItem> items,
                                 TProcessSystem& system, TSafeClosing* safeClosing)
    : list_(list), items_(std::move(items)), system_(system), safeClosing_(safeClosing) {
  data_ = new TMokDb(owner);
  data_->SetName("dataSuspended");
  data_->SetInterlocked(true);
  view_ = new TMokDbView(owner);
  view_->SetName("dataViewSuspended");
  view_->SetAutoColumns(false);
  view_->SetRunning(false);
  view_->SetListView(list_);
  view_->SetData(data_);
  // Numeric columns sort by their fixed-width keys, not by the texts they show.
  view_->OnGetDataColumn = [](TObject*, const std::string&, int column, int& field) {
    field = SortFieldOfColumn(column);
  };
  // The binding owns the list's callbacks and asks the window's OnShowItem for
  // each row (ShowRecord), which draws it from the rendered row of its record.
}

TSuspendedTable::~TSuspendedTable() = default;

int TSuspendedTable::RecordCount() const { return data_->RecordCount(); }

void TSuspendedTable::TakeProcessList(TStringList& processes) {
  if (!system_.ListProcesses(processes) || FaultAt("process-list")) {
    processes.Clear();
    gap_ = TLoadGap::ListFailed;
    return;
  }
  // A test build can make the list come back without the last given id it holds.
  if (!FaultAt("process-list-short")) return;
  for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
    const int entry = FindProcessEntry(processes, item->pid);
    if (entry < 0) continue;
    processes.Delete(entry);
    return;
  }
}

void TSuspendedTable::GatherDetails(TSuspendedEntry& entry) {
  TProcessDetails& details = entry.facts.details;
  system_.ReadVersionStrings(details.path, details.product, details.company, details.description);
  // The handle's own query is the fallback: under Wine it reads almost no CPU
  // time, and a process that refused the handle has none.
  if (!system_.ReadFigures(entry.facts.processId, entry.facts.creationTime, details))
    system_.ReadUsage(entry.process.Get(), details);
  // Found now, while loading: drawing a row only reads the index.
  entry.iconIndex = icons_ ? icons_->IconForProcessPath(details.path) : -1;
}

std::vector<TProcessFacts> TSuspendedTable::FactsInRecordOrder() const {
  std::vector<TProcessFacts> facts;
  facts.reserve(entries_.size());
  for (const auto& entry : entries_) facts.push_back(entry.facts);
  return facts;
}

void TSuspendedTable::MarkStrongest() { markedRecord_ = MarkedSuspect(FactsInRecordOrder()); }

bool TSuspendedTable::IsMarkedItem(int itemIndex) const {
  return markedRecord_ >= 0 && itemIndex >= 0 && itemIndex < RecordCount() &&
         view_->RecordOfItem(itemIndex) == markedRecord_;
}

void TSuspendedTable::Load(const std::function<void()>& onFirstFound,
                           const std::function<void()>& keepAnswering) {
  view_->ClearAll();
  entries_.clear();
  unlisted_.clear();
  untied_ = 0;
  gap_ = TLoadGap::None;
  DropRows();
  TStringList processes;
  TakeProcessList(processes);

  std::vector<TSuspendedEntry> found;
  for (const auto& item : items_) {
    const std::int32_t pid = item.pid;
    const auto id = static_cast<std::uint32_t>(pid);
    TListedProcess listed = OpenListedProcess(system_, id);
    if (listed.younger) {
      // Never touched: either the id now names a process QL never listed, or the
      // clock stepped back and it is QL's own. Only QL, through its handles, can tell.
      ++untied_;
      continue;
    }
    const int listEntry = FindProcessEntry(processes, pid);
    if (listEntry >= 0) {
      found.push_back(EntryOf(id, std::move(listed)));
      found.back().facts.details.path = processes[listEntry];
      found.back().facts.share = item.share;
    } else if (listed.process && !system_.HasEnded(listed.process.Get())) {
      // Still suspended, yet not in the list: woken at the close, and the window says so.
      unlisted_.push_back(EntryOf(id, std::move(listed)));
      if (gap_ == TLoadGap::None) gap_ = TLoadGap::IdsMissing;
    }
  }

  if (!found.empty()) {
    if (onFirstFound) onFirstFound();
    if (keepAnswering) keepAnswering();
  }
  // One reading for every row: the same moment for all of them, and no handle needed.
  system_.TakeReading();
  for (auto& entry : found) {
    GatherDetails(entry);
    if (keepAnswering) keepAnswering();
  }
  system_.DropReading();
  // Each record carries its rank in the suspects' order, which the binding sorts by.
  std::vector<TProcessFacts> facts;
  facts.reserve(found.size());
  for (const auto& entry : found) facts.push_back(entry.facts);
  std::vector<int> rank(found.size());
  const std::vector<int> order = SuspectOrder(facts);
  for (std::size_t place = 0; place < order.size(); ++place)
    rank[static_cast<std::size_t>(order[place])] = static_cast<int>(place);
  entries_.reserve(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    TStringList fields = FieldList(BuildSuspendedRecord(found[i].facts, rank[i]));
    view_->AddRecord(fields);
    entries_.push_back(std::move(found[i]));  // room was reserved: record and entry stay paired
  }
  suspectLine_ = ::SuspectLine(facts);
  MarkStrongest();
  // Dropped before the sort: the sort repaints with the new order.
  DropRows();
  view_->SortBy(SuspectOrderColumn(), true);
  view_->UpdateView(true, false);
}

bool TSuspendedTable::Act(TSuspendedEntry& entry, bool resumeProcess, bool terminateProcess) {
  HANDLE process = entry.process.Get();
  if (terminateProcess) {
    if (!system_.Terminate(process)) return false;
    entry.facts.state = StateTerminated;
    if (safeClosing_) safeClosing_->RememberEnded(entry.facts.processId);
    return true;
  }
  if (!resumeProcess) return false;
  if (system_.Resume(process)) {
    entry.facts.state = StateRunning;
  } else if (system_.HasEnded(process)) {
    entry.facts.state = StateTerminated;  // gone meanwhile: nothing of it is left suspended
  } else {
    return false;
  }
  return true;
}

void TSuspendedTable::ActOn(bool resumeProcesses, bool terminateProcesses, bool selectedOnly) {
  std::vector<int> targets;
  if (selectedOnly) {
    view_->GetSelectedRecords(targets);
  } else {
    for (int r = 0; r < view_->RecordCount(); ++r) targets.push_back(r);
  }
  for (int r : targets)
    if (r >= 0 && r < static_cast<int>(entries_.size()))
      Act(entries_[static_cast<std::size_t>(r)], resumeProcesses, terminateProcesses);

  std::vector<int> finished;
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i)
    if (entries_[static_cast<std::size_t>(i)].facts.state != StateSuspended) finished.push_back(i);
  if (finished.empty()) return;
  view_->DeleteRecords(finished);
  for (auto it = finished.rbegin(); it != finished.rend(); ++it) entries_.erase(entries_.begin() + *it);
  MarkStrongest();  // record numbers moved; the strongest of the rest is marked
  DropRows();       // before the refresh, which rebuilds the order and repaints
  view_->UpdateView(true, true);
}

std::vector<std::string> TSuspendedTable::SelectedCriticalNames() {
  std::vector<int> selected;
  view_->GetSelectedRecords(selected);
  std::vector<std::string> names;
  for (int r : selected) {
    if (r < 0 || r >= static_cast<int>(entries_.size())) continue;
    const TSuspendedEntry& entry = entries_[static_cast<std::size_t>(r)];
    if (!system_.IsCritical(entry.process.Get())) continue;
    std::string name = ExtractFileName(entry.facts.details.path);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }
  return names;
}

void TSuspendedTable::WakeAll() {
  ActOn(true, false, false);
  for (auto& entry : unlisted_)
    if (entry.facts.state == StateSuspended) Act(entry, true, false);
}

bool TSuspendedTable::EveryProcessAccounted() const {
  const auto left = [](const TSuspendedEntry& entry) { return entry.facts.state == StateSuspended; };
  return gap_ == TLoadGap::None && untied_ == 0 && entries_.empty() &&
         std::none_of(unlisted_.begin(), unlisted_.end(), left);
}

TSuspendedTable::TDrawnRow TSuspendedTable::RenderRecord(int recordIndex) {
  FaultAt("show-item");
  TStringList stored;
  // One round trip for the whole record; a record that is gone (the list may
  // ask while a removal runs) draws as an empty row.
  data_->TryGetRecord(recordIndex, stored);
  ++recordReads_;
  std::vector<std::string> fields;
  fields.reserve(static_cast<std::size_t>(SuspendedFieldCount()));
  for (int i = 0; i < stored.Count(); ++i) fields.push_back(stored[i]);
  TDrawnRow drawn;
  drawn.row = RowOfRecord(std::move(fields));
  if (recordIndex >= 0 && recordIndex < static_cast<int>(entries_.size()))
    drawn.image = entries_[static_cast<std::size_t>(recordIndex)].iconIndex;
  return drawn;
}

void TSuspendedTable::ShowRecord(TListItem& item, int recordIndex) {
  item.Caption.clear();
  item.SubItems.Clear();
  item.ImageIndex = -1;
  const TDrawnRow* drawn = DrawnRowOf(recordIndex);
  if (!drawn) return;
  item.Caption = drawn->row.caption;
  for (const auto& text : drawn->row.subItems) item.SubItems.Add(text);
  item.ImageIndex = drawn->image;
}

const TSuspendedTable::TDrawnRow* TSuspendedTable::DrawnRowOf(int recordIndex) {
  // The list may still show an older count while a batch of changes runs.
  if (recordIndex < 0 || recordIndex >= static_cast<int>(rows_.size())) return nullptr;
  auto& slot = rows_[static_cast<std::size_t>(recordIndex)];
  if (!slot) slot = RenderRecord(recordIndex);
  return &*slot;
}

void TSuspendedTable::DropRows() {
  rows_.assign(static_cast<std::size_t>(data_->RecordCount()), std::nullopt);
}
