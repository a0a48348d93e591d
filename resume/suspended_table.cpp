#include "resume/suspended_table.h"

#include <algorithm>
#include <utility>

#include "base/fault_point.h"
#include "base/phase_marks.h"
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

constexpr char kIdleProcessName[] = "System Idle Process";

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

TSuspendedTable::TRowSource TSuspendedTable::TakeRowSource() {
  TRowSource source;
  const bool listFault = FaultAt("process-list");
  source.reading = !listFault && system_.TakeReading();
  if (!source.reading && (listFault || !system_.ListProcesses(source.processes))) {
    source.processes.Clear();
    gap_ = TLoadGap::ListFailed;
    return source;
  }
  // A test build can make the list come back without the last given id it holds.
  if (!FaultAt("process-list-short")) return source;
  for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
    const auto pid = static_cast<std::uint32_t>(item->pid);
    if (!SourceHas(source, pid)) continue;
    source.hides = true;
    source.hidden = pid;
    break;
  }
  return source;
}

bool TSuspendedTable::SourceHas(const TRowSource& source, std::uint32_t pid) {
  if (!source.reading) return FindProcessEntry(source.processes, static_cast<std::int32_t>(pid)) >= 0;
  std::string name;
  TProcessDetails details;
  return system_.FindInReading(pid, 0, name, details);
}

bool TSuspendedTable::FindRow(const TRowSource& source, TSuspendedEntry& entry) {
  const std::uint32_t pid = entry.facts.processId;
  if (source.hides && pid == source.hidden) return false;
  TProcessDetails& details = entry.facts.details;
  details.description.clear();  // read with the version strings, after the rows
  if (source.reading) {
    std::string name;
    if (!system_.FindInReading(pid, entry.facts.creationTime, name, details)) return false;
    // A path is asked for only for a listed process; the reading's bare name is the fallback.
    details.path = system_.ImagePath(pid);
    if (details.path.empty()) details.path = system_.CompletePath(pid == 0 ? kIdleProcessName : name);
    return true;
  }
  const int listEntry = FindProcessEntry(source.processes, static_cast<std::int32_t>(pid));
  if (listEntry < 0) return false;
  details.path = source.processes[listEntry];
  // Without the reading the handle's own query gives the figures; one that refused the handle has none.
  system_.ReadUsage(entry.process.Get(), details);
  return true;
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

void TSuspendedTable::Load() {
  view_->ClearAll();
  entries_.clear();
  unlisted_.clear();
  untied_ = 0;
  gap_ = TLoadGap::None;
  DropRows();
  TRowSource source = TakeRowSource();
  // Read with the reading: the memory suspect is measured against it.
  const std::uint64_t physicalMemory = system_.PhysicalMemory();
  NotePhase(TPhaseMark::ResumeReadingTaken);

  std::vector<TSuspendedEntry> found;
  for (const auto& item : items_) {
    const auto id = static_cast<std::uint32_t>(item.pid);
    TListedProcess listed = OpenListedProcess(system_, id);
    if (listed.younger) {
      // Never touched: either the id now names a process QL never listed, or the
      // clock stepped back and it is QL's own. Only QL, through its handles, can tell.
      ++untied_;
      continue;
    }
    TSuspendedEntry entry = EntryOf(id, std::move(listed));
    entry.facts.share = item.share;
    entry.facts.window = item.window;
    if (FindRow(source, entry)) {
      found.push_back(std::move(entry));
    } else if (entry.process && !system_.HasEnded(entry.process.Get())) {
      // Still suspended, yet not in the list: woken at the close, and the window says so.
      unlisted_.push_back(std::move(entry));
      if (gap_ == TLoadGap::None) gap_ = TLoadGap::IdsMissing;
    }
  }
  system_.DropReading();

  // Each record carries its rank in the suspects' order, which the binding sorts by.
  std::vector<TProcessFacts> facts;
  facts.reserve(found.size());
  for (const auto& entry : found) facts.push_back(entry.facts);
  const std::vector<int> order = SuspectOrder(facts);
  for (std::size_t place = 0; place < order.size(); ++place)
    found[static_cast<std::size_t>(order[place])].suspectRank = static_cast<int>(place);
  std::vector<TStringList> records;
  records.reserve(found.size());
  for (const auto& entry : found) records.push_back(FieldList(BuildSuspendedRecord(entry.facts, entry.suspectRank)));
  view_->AddRecords(records);  // record r is entry r
  entries_ = std::move(found);
  suspectLine_ = ::SuspectLine(facts, physicalMemory);
  MarkStrongest();
  DropRows();
  // Sorted before the list hears of the rows: one count, one paint.
  view_->SetSortOrder(SuspectOrderColumn(), true);
  view_->UpdateView(true, false);
  NotePhase(TPhaseMark::ResumeRowsBuilt);
}

const TSuspendedTable::TVersionStrings& TSuspendedTable::VersionStringsOf(const std::string& path) {
  const auto known = versions_.find(path);
  if (known != versions_.end()) return known->second;
  TVersionStrings strings;
  system_.ReadVersionStrings(path, strings.product, strings.company, strings.description);
  return versions_.emplace(path, std::move(strings)).first->second;
}

int TSuspendedTable::NextRecordWithoutDetails() const {
  const int count = static_cast<int>(entries_.size());
  for (int item = 0; item < count; ++item) {
    const int record = view_->RecordOfItem(item);
    if (record >= 0 && record < count && !entries_[static_cast<std::size_t>(record)].detailsRead) return record;
  }
  // Rows the list does not show (none while no filter is set) come last.
  for (int record = 0; record < count; ++record)
    if (!entries_[static_cast<std::size_t>(record)].detailsRead) return record;
  return -1;
}

bool TSuspendedTable::DetailsPending() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const TSuspendedEntry& e) { return !e.detailsRead; });
}

bool TSuspendedTable::FillNextDetails() {
  if (!DetailsPending()) {
    NotePhase(TPhaseMark::ResumeDetailsFilled);
    return false;
  }
  // A test build slows each read here; the row is chosen after it.
  FaultAt("detail-read");
  const int record = NextRecordWithoutDetails();
  if (record < 0) return false;
  const std::string path = entries_[static_cast<std::size_t>(record)].facts.details.path;
  const TVersionStrings strings = VersionStringsOf(path);
  // Read once per file by the cache; drawing a row only reads the index.
  const int icon = icons_ ? icons_->IconForProcessPath(path) : -1;
  // A reader that let a sent message through may have let an action change the
  // rows meanwhile: then the next call fills the row again, from the caches.
  if (record >= static_cast<int>(entries_.size())) return true;
  TSuspendedEntry& entry = entries_[static_cast<std::size_t>(record)];
  if (entry.detailsRead || entry.facts.details.path != path) return true;
  TProcessDetails& details = entry.facts.details;
  details.product = strings.product;
  details.company = strings.company;
  details.description = strings.description;
  entry.iconIndex = icon;
  entry.detailsRead = true;
  // The same record gets its texts: the sort and the selection are untouched.
  data_->PutRecord(record, FieldList(BuildSuspendedRecord(entry.facts, entry.suspectRank)));
  if (record < static_cast<int>(rows_.size())) rows_[static_cast<std::size_t>(record)].reset();
  const int item = view_->ItemOfRecord(record);
  list_->InvalidateItems(item, item);
  return true;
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
  if (safeClosing_ && safeClosing_->Woken(entry.facts.processId)) {
    // Woken already (a row of an id given twice, or the end of the session
    // came first): one wake per suspension, never a second.
    entry.facts.state = system_.HasEnded(process) ? StateTerminated : StateRunning;
    return true;
  }
  if (system_.Resume(process)) {
    entry.facts.state = StateRunning;
    if (safeClosing_) safeClosing_->RememberWoken(entry.facts.processId);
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
