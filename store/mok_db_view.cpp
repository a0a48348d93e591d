/*
 * Connects a virtual list control to a text store and translates between list rows and record
 * numbers. The list asks for a row through FetchItem, which maps it through the sort index, if
 * there is one, and reads the record from data_. That pointer is either the assigned store or a
 * private copy holding the records that match the filter, so record numbers always refer to the
 * store being shown. Changes only set changed_; UpdateView then rebuilds the order, sets the row
 * count and repaints.
 */
#include "store/mok_db_view.h"

#include <windows.h>

#include "base/ascii_text.h"
#include "store/progress.h"
#include "ui/screen.h"

namespace {

constexpr UINT kScrollMessage = LVM_SCROLL;  // 0x1014
// Sent as lParam, the vertical distance of LVM_SCROLL; the wParam of 0 leaves the horizontal
// position alone.
constexpr LPARAM kScrollToEndPixels = 0xFFFF;

}  // namespace

TMokDbView::TMokDbView(TComponent* owner) : TComponent(owner) {
  filteredData_ = new TMokDb(this);
  // The progress window is made by the first filter that shows it, not here.
  SyncColumns();
  HookListView();
  UpdateView(false, false);
}

// The handlers installed in the list capture `this`, so they are removed first. Destroying the
// owned components here, not in the base destructor, means that a Notification it causes still
// reaches this class while its members exist.
TMokDbView::~TMokDbView() {
  UnhookListView();
  DestroyComponents();
}

void TMokDbView::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != TOperation::Remove) return;
  // Separate tests, not a chain: without a filter data_ and sourceData_ are the same store, and
  // with one data_ is filteredData_, so one component can match several pointers.
  if (component == listView_) listView_ = nullptr;  // gone: not touched again
  if (component == filteredData_) filteredData_ = nullptr;
  if (component == sourceData_) sourceData_ = nullptr;
  if (component == data_) data_ = nullptr;
}

void TMokDbView::SetListView(TListView* listView) {
  if (listView_ && listView_ != listView) UnhookListView();
  listView_ = listView;
  if (listView_) listView_->FreeNotification(this);
  changed_ = true;
  HookListView();
  UpdateView(true, false);
}

void TMokDbView::HookListView() {
  if (!listView_) return;
  listView_->SetOwnerData(true);
  listView_->OnData = [this](TObject* sender, TListItem& item) { FetchItem(sender, &item); };
  listView_->OnColumnClick = [this](TObject* sender, int column) { ColumnClick(sender, column); };
  listView_->SetRowSelect(true);
  listView_->SetMultiSelect(true);
}

void TMokDbView::UnhookListView() {
  if (!listView_) return;
  listView_->OnData = nullptr;
  listView_->OnColumnClick = nullptr;
  listView_->RemoveFreeNotification(this);
  listView_ = nullptr;
}

void TMokDbView::SetData(TMokDb* data) {
  if (sourceData_ && sourceData_ != data) sourceData_->RemoveFreeNotification(this);
  data_ = data;
  // Set before ApplyFilter, which copies from sourceData_.
  sourceData_ = data;
  if (data) data->FreeNotification(this);
  changed_ = true;
  if (!filter_.empty()) {
    data_ = filteredData_;
    ApplyFilter();
  }
  HookListView();
  UpdateView(true, false);
}

void TMokDbView::SetFilter(const std::string& filter) {
  // The prefix goes before the comparison, so "0xAB" after "AB" changes nothing, and "0x" alone
  // counts as no filter.
  std::string text = filter.starts_with("0x") ? filter.substr(2) : filter;
  if (text == filter_) return;
  if (filteredData_) filteredData_->Clear();
  if (!text.empty()) {
    filter_ = text;
    data_ = filteredData_;
    ApplyFilter();
  } else {
    filter_.clear();
    data_ = sourceData_;
  }
  changed_ = true;
  UpdateView(true, false);
}

void TMokDbView::ApplyFilter() {
  if (filter_.empty() || !filteredData_) return;
  filteredData_->Clear();
  Screen->SetCursor(crHourGlass);
  const std::string needle = LowerAscii(filter_);
  TProgressForm* progress = CreateProgressForm();
  ShowPleaseWait(progress, "Filtering data");
  const int count = sourceData_ ? sourceData_->RecordCount() : 0;
  TStringList values;
  for (int r = 0; r < count; ++r) {
    if (r % 9 == 1) SetProgressFraction(progress, r, 0, sourceData_->RecordCount() - 1);
    // GetRecord appends, so without this the texts of earlier records would take part in the
    // match.
    values.Clear();
    {
      // Held for one record at a time, so other users of the shared mutex can get in during a long
      // pass.
      TMokDbLock lock(*sourceData_);
      sourceData_->GetRecord(r, values);
    }
    bool matches = false;
    for (int v = 0; v < values.Count() && !matches; ++v)
      matches = LowerAscii(values[v]).find(needle) != std::string::npos;
    if (matches) filteredData_->AddRecord(values);
  }
  HideProgress(progress);
  Screen->SetCursor(crDefault);
}

int TMokDbView::AddRecord(TStringList& values) {
  if (!data_) return -1;
  changed_ = true;
  return data_->AddRecord(values);
}

int TMokDbView::AddRecords(std::vector<TStringList>& records) {
  if (!data_) return -1;
  changed_ = true;
  return data_->AddRecords(records);
}

void TMokDbView::SetValue(int recordIndex, int fieldIndex, const std::string& value) {
  if (!data_) return;
  data_->SetValue(recordIndex, fieldIndex, value);
  changed_ = true;
}

void TMokDbView::DeleteRecords(const std::vector<int>& recordIndices) {
  if (!data_) return;
  {
    // Keeps the indices valid from marking to packing; without it another thread could remove
    // records in between and shift the rest.
    TMokDbLock lock(*data_);
    data_->MarkDeleted(recordIndices);
    data_->Pack();
  }
  changed_ = true;
  // An owner-data list keeps its selection by row index, and after a delete no
  // index means the same record: rows moving up must not inherit the marks.
  if (listView_) listView_->ClearSelectionAndFocus();
}

void TMokDbView::ReadRecord(int recordIndex, TStringList& values) {
  if (!data_) return;
  TMokDbLock lock(*data_);
  const int fields = data_->FieldCount();
  std::string value;
  for (int f = 0; f < fields; ++f) {
    data_->GetValue(recordIndex, f, value);
    values.Add(value);
  }
}

int TMokDbView::RecordCount() const { return data_ ? data_->RecordCount() : 0; }

int TMokDbView::FieldCount() const { return data_ ? data_->FieldCount() : 0; }

void TMokDbView::ClearAll() {
  // data_ is one of the other two stores, so one of them is cleared twice, which does no harm.
  if (sourceData_) sourceData_->Clear();
  if (data_) data_->Clear();
  if (filteredData_) filteredData_->Clear();
  sortIndex_.reset();
  changed_ = true;
  filter_.clear();
  data_ = sourceData_;
  UpdateView(true, false);
}

void TMokDbView::UpdateView(bool repaint, bool scrollToEnd) {
  if (!listView_) return;
  // Remembered because BuildSortIndex resets changed_, while the repaint and scroll decisions
  // below still need it. The index is rebuilt before the count is set, so that it covers the rows
  // the list then asks for.
  const bool wasChanged = changed_;
  if (sortIndex_ && wasChanged) BuildSortIndex();
  const int count = RecordCount();
  listView_->SetItemCount(count);
  if (repaint || wasChanged) listView_->Invalidate();
  if (scrollToEnd && count > 0 && wasChanged)
    SendMessageW(listView_->Handle(), kScrollMessage, 0, kScrollToEndPixels);
  changed_ = false;
}

void TMokDbView::FetchItem(TObject* sender, TListItem* item) {
  if (!item || !data_) return;
  item->SubItems.Clear();
  const int itemIndex = item->Index();
  // The list may still show the old count while a batch of changes runs.
  if (itemIndex < 0 || (sortIndex_ && itemIndex >= sortIndex_->Count())) return;
  const int record = RecordOfItem(itemIndex);
  if (OnShowItem) {
    // The handler draws from what it keeps of the records and checks the
    // record itself: no store round trip for each cell the list asks for.
    OnShowItem(sender, *item, this, record);
    return;
  }
  if (record >= RecordCount()) return;
  const int fields = FieldCount();
  if (fields <= 0) return;
  std::string value;
  {
    TMokDbLock lock(*data_);
    data_->GetValue(record, 0, value);
  }
  item->Caption = value;
  for (int f = 1; f < fields; ++f) {
    TMokDbLock lock(*data_);
    data_->GetValue(record, f, value);
    item->SubItems.Add(value);
  }
}

void TMokDbView::ColumnClick(TObject*, int columnIndex) {
  if (running_) {
    MessageBoxA(GetActiveWindow(), "Cannot sort while busy", "Please wait ...", MB_OK);
    return;
  }
  // Compared with the old sort column before that is overwritten: clicking 2, 2, 3 sorts column 2
  // ascending, column 2 descending, then column 3 ascending.
  const bool ascending = columnIndex != sortColumn_ ? true : !sortAscending_;
  sortColumn_ = columnIndex;
  SortBy(columnIndex, ascending);
}

void TMokDbView::SortBy(int column, bool ascending) {
  if (running_) return;
  const TCursor savedCursor = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  // Must run before the index is rebuilt, since it turns the selected row into a record number
  // through the old order.
  SaveSelection();
  sortColumn_ = column;
  sortAscending_ = ascending;
  // BuildSortIndex does nothing unless this is set, and it resets the flag; the UpdateView call
  // therefore does not sort again and has to be asked to repaint.
  changed_ = true;
  BuildSortIndex();
  UpdateView(true, false);
  RestoreSelection();
  Screen->SetCursor(savedCursor);
}

// Creates an empty index if there is none, because UpdateView builds the order only when an index
// exists.
void TMokDbView::SetSortOrder(int column, bool ascending) {
  if (running_) return;
  sortColumn_ = column;
  sortAscending_ = ascending;
  // Built once, by the UpdateView that follows, which also tells the list.
  if (!sortIndex_) sortIndex_ = std::make_unique<TMokFsStringList>();
  changed_ = true;
}

// Each entry pairs a record's text with its record number, and after sorting the entry's position
// is the list row. Texts "c", "a", "b" of records 0, 1, 2 end up with objects 1, 2, 0, so row 0
// shows record 1; descending gives 0, 2, 1.
void TMokDbView::BuildSortIndex() {
  if (!changed_ || running_) return;
  if (!sortIndex_) sortIndex_ = std::make_unique<TMokFsStringList>();
  sortIndex_->Clear();
  int dataColumn = sortColumn_;
  if (OnGetDataColumn) {
    std::string caption;
    if (listView_ && sortColumn_ >= 0 && sortColumn_ < listView_->ColumnCount())
      caption = listView_->Column(sortColumn_).caption;
    OnGetDataColumn(this, caption, sortColumn_, dataColumn);
  }
  if (data_ && data_->RecordCount() > 0) {
    TMokDbLock lock(*data_);
    const int records = data_->RecordCount();
    std::string value;
    for (int r = 0; r < records; ++r) {
      data_->GetValue(r, dataColumn, value);
      sortIndex_->Add(value);
    }
  }
  const int n = sortIndex_->Count();
  if (n > 0) {
    // Numbered before sorting, while position and record number are still equal.
    for (int i = 0; i < n; ++i) sortIndex_->SetObject(i, i);
    sortIndex_->BeginUpdate();
    // For descending order the result is then mirrored: with five entries 0 and 4, then 1 and 3
    // change places, and the middle one stays.
    sortIndex_->Sort();
    // Descending is the exact reverse of ascending, equal texts included.
    if (!sortAscending_)
      for (int i = 0; i <= (n - 1) / 2; ++i)
        if (i != n - 1 - i) sortIndex_->Exchange(i, n - 1 - i);
    sortIndex_->EndUpdate();
  }
  changed_ = false;
}

void TMokDbView::SaveSelection() {
  selectedRecord_ = -1;
  if (!listView_) return;
  const int item = listView_->Selected();
  if (item >= 0) selectedRecord_ = RecordOfItem(item);
}

void TMokDbView::RestoreSelection() {
  if (selectedRecord_ == -1 || !listView_) return;
  int position = selectedRecord_;
  if (sortIndex_) {
    position = -1;
    for (int i = 0; i < sortIndex_->Count(); ++i)
      if (sortIndex_->Objects(i) == selectedRecord_) {
        position = i;
        break;
      }
  }
  if (position == -1) return;
  listView_->MakeVisible(position, false);
  listView_->Scroll(0, -25);
  // The list keeps selection by row, and after a sort those rows show other records, so old marks
  // go before the saved record's row is selected.
  listView_->ClearSelection();
  listView_->Update();
  listView_->SetSelected(position, true);
  listView_->Update();
}

int TMokDbView::RecordOfItem(int itemIndex) const {
  if (sortIndex_) return static_cast<int>(sortIndex_->Objects(itemIndex));
  return itemIndex;
}

// Searches the sort index from the start, so the cost grows with the number of records; a record
// added since the index was last built gives -1.
int TMokDbView::ItemOfRecord(int recordIndex) const {
  if (!sortIndex_) return recordIndex >= 0 && recordIndex < RecordCount() ? recordIndex : -1;
  for (int i = 0; i < sortIndex_->Count(); ++i)
    if (sortIndex_->Objects(i) == recordIndex) return i;
  return -1;
}

// GetNextItem looks only after the given item, so row 0 is tested on its own. With rows 0 and 3
// selected, the loop takes 0, moves to 3, then gets -1 and stops; a result that does not advance
// ends it too.
void TMokDbView::GetSelectedRecords(std::vector<int>& records) const {
  if (!listView_ || listView_->ItemCount() == 0) return;
  for (int item = 0; item >= 0;) {
    if (listView_->IsSelected(item)) records.push_back(RecordOfItem(item));
    const int next = listView_->GetNextItem(item, LVNI_SELECTED);
    if (next <= item) break;
    item = next;
  }
}

void TMokDbView::SyncColumns() {
  if (!autoColumns_ || !listView_ || !data_) return;
  const int fields = FieldCount();
  while (listView_->ColumnCount() < fields) listView_->AddColumn({});
  while (listView_->ColumnCount() > fields) listView_->DeleteColumn(listView_->ColumnCount() - 1);
  // The column count was matched to the fields above, so each f has a column; a caption is written
  // only when it differs.
  for (int f = 0; f < fields; ++f) {
    const std::string name = data_->FieldName(f);
    if (listView_->Column(f).caption != name) listView_->SetColumnCaption(f, name);
  }
}
