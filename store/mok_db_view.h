#pragma once
// TMokDbView: shows the records of a TMokDb in an owner-data list view. The
// list view asks for items by index; the binding answers from the store through
// an optional sort index (header clicks) and an optional filter, whose matching
// records it copies into a private store. Every change sets Changed; the owner
// calls UpdateView once after a batch.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/component.h"
#include "core/string_list.h"
#include "store/mok_db.h"
#include "store/mok_fs_string_list.h"
#include "ui/controls/list_view.h"

class TMokDbView;

// Fills `item` for record `recordIndex` of the shown store, in place of the default
// display. While a batch of changes runs the record may be gone: the handler checks it.
using TMokShowItemEvent =
    std::function<void(TObject* sender, TListItem& item, TMokDbView* view, int recordIndex)>;
// Maps a list-view column to the store field to sort by (`dataColumnIndex` arrives as
// `lvColumnIndex`).
using TMokGetDataColumnEvent = std::function<void(TObject* sender, const std::string& columnCaption,
                                                  int lvColumnIndex, int& dataColumnIndex)>;

class TMokDbView : public TComponent {
 public:
  // A binding with no list view, no store, no filter, unsorted.
  explicit TMokDbView(TComponent* owner);
  ~TMokDbView() override;

  QUELLON_CLASS_INFO(TMokDbView, TComponent)

  TMokShowItemEvent OnShowItem;
  TMokGetDataColumnEvent OnGetDataColumn;

  TListView* ListView() const { return listView_; }
  // Binds `listView` (owner-data, multi-select, row select; its data, hint and
  // column-click handlers replaced) and refreshes it.
  void SetListView(TListView* listView);
  // The shown store: the assigned one, or the filtered copy while a filter is active.
  TMokDb* Data() const { return data_; }
  void SetData(TMokDb* data);
  bool AutoColumns() const { return autoColumns_; }
  void SetAutoColumns(bool value) { autoColumns_ = value; }
  bool Running() const { return running_; }
  void SetRunning(bool value) { running_ = value; }
  const std::string& Filter() const { return filter_; }
  // A leading "0x" is dropped; the same filter again changes nothing.
  void SetFilter(const std::string& filter);

  bool Changed() const { return changed_; }
  bool SortAscending() const { return sortAscending_; }
  int SortColumn() const { return sortColumn_; }
  int SelectedRecord() const { return selectedRecord_; }

  // Store operations on the shown store; without a store they change nothing
  // (AddRecord returns -1). Each marks Changed.
  int AddRecord(TStringList& values);
  // AddRecord for each of `records`, under one hold of the store lock.
  int AddRecords(std::vector<TStringList>& records);
  void SetValue(int recordIndex, int fieldIndex, const std::string& value);
  // MarkDeleted and Pack under one hold of the store lock.
  void DeleteRecords(const std::vector<int>& recordIndices);
  // Appends every field value of the record; a store must be bound.
  void ReadRecord(int recordIndex, TStringList& values);
  int RecordCount() const;
  int FieldCount() const;
  // Empties the source, shown and filtered stores, drops sort index and filter, refreshes.
  void ClearAll();

  // Sets the item count; invalidates the list when asked or changed (it paints
  // once, when its messages are next handled); with ScrollToEnd and a change
  // scrolls the last items into view (LVM_SCROLL 0, 0xFFFF).
  void UpdateView(bool repaint, bool scrollToEnd);
  // Sorts by a list-view column (does nothing while Running), keeping the selected record selected.
  void SortBy(int column, bool ascending);
  // Builds the order of a list-view column for the next UpdateView, which shows
  // it: the list is not touched (a table being built sorts before its first paint).
  void SetSortOrder(int column, bool ascending);
  // The record of the shown store that item `itemIndex` shows.
  int RecordOfItem(int itemIndex) const;
  // The item that shows record `recordIndex`; -1 when none does.
  int ItemOfRecord(int recordIndex) const;
  // Appends the records of the selected items, in item order.
  void GetSelectedRecords(std::vector<int>& records) const;

  // The list view's handlers.
  void FetchItem(TObject* sender, TListItem* item);
  void ColumnClick(TObject* sender, int columnIndex);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void HookListView();
  void UnhookListView();
  void ApplyFilter();
  void BuildSortIndex();
  void SaveSelection();
  void RestoreSelection();
  void SyncColumns();

  TMokDb* data_ = nullptr;
  TMokDb* sourceData_ = nullptr;
  TMokDb* filteredData_ = nullptr;  // owned (a component of this binding)
  std::string filter_;
  bool running_ = false;
  bool changed_ = false;
  bool autoColumns_ = false;
  std::unique_ptr<TMokFsStringList> sortIndex_;  // null while unsorted
  TListView* listView_ = nullptr;
  int selectedRecord_ = -1;
  bool sortAscending_ = true;
  int sortColumn_ = -1;
};
