/*
 * Keeps a table of texts as parallel columns, where record r is item r of each column. Operations
 * take the process-wide lock, then work through helpers that expect it to be held; the lock is
 * re-entrant, so they may call one another. A field is created by adding its name and then calling
 * SyncFields, which makes the matching column before a value is stored. Deletion writes a marker
 * text first and filters the columns later, so record numbers hold until Pack.
 */
#include "store/mok_db.h"

#include <algorithm>
#include <stdexcept>

#include "base/ascii_text.h"
#include "store/db_mutex.h"

namespace {

[[noreturn]] void ThrowIndexError(int index) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

TMokDb::TMokDb(TComponent* owner)
    : TComponent(owner),
      fieldNames_(std::make_unique<TMokFastStrings>()),
      lowerFieldNames_(std::make_unique<TMokFastStrings>()) {}

TMokDb::~TMokDb() {
  TMokDbLock lock(*this);
  fieldColumns_.clear();
  lowerFieldNames_.reset();
  fieldNames_.reset();
}

void TMokDb::Lock() const { LockDbMutex(); }

void TMokDb::Unlock() const { UnlockDbMutex(); }

// Takes no lock itself: the caller holds it for as long as it uses the reference.
TMokFastStrings& TMokDb::Column(int fieldIndex) const {
  if (fieldIndex < 0 || fieldIndex >= static_cast<int>(fieldColumns_.size())) ThrowIndexError(fieldIndex);
  return *fieldColumns_[static_cast<std::size_t>(fieldIndex)];
}

void TMokDb::Clear() {
  TMokDbLock lock(*this);
  fieldColumns_.clear();
  fieldNames_->Clear();
  lowerFieldNames_->Clear();
}

int TMokDb::FieldCount() const {
  TMokDbLock lock(*this);
  return fieldNames_->Count();
}

int TMokDb::RecordCount() const {
  TMokDbLock lock(*this);
  return RecordCountLocked();
}

// The first column stands for the others, because adding, packing and backfilling keep the columns
// equally long.
int TMokDb::RecordCountLocked() const { return fieldColumns_.empty() ? 0 : fieldColumns_.front()->Count(); }

std::string TMokDb::FieldName(int fieldIndex) const {
  TMokDbLock lock(*this);
  // The name list may be in uniform mode, which would answer any index.
  if (fieldIndex < 0 || fieldIndex >= fieldNames_->Count()) ThrowIndexError(fieldIndex);
  return fieldNames_->Get(fieldIndex);
}

int TMokDb::AddRecord(TStringList& values) {
  TMokDbLock lock(*this);
  return AddRecordLocked(values);
}

int TMokDb::AddRecords(std::vector<TStringList>& records) {
  TMokDbLock lock(*this);
  int recordIndex = -1;
  for (auto& values : records) {
    const int added = AddRecordLocked(values);
    if (added >= 0) recordIndex = added;
  }
  return recordIndex;
}

// Pads a short record and widens the table for a long one, so that each column gets exactly one
// value. In an empty store two values create "field-1" and "field0", the number being the name
// count less one. With neither fields nor values the last loop does not run and -1 is returned.
int TMokDb::AddRecordLocked(TStringList& values) {
  while (values.Count() < fieldNames_->Count()) values.Add(std::string());
  if (fieldNames_->Count() < values.Count()) {
    while (fieldNames_->Count() < values.Count()) fieldNames_->Add("field" + std::to_string(fieldNames_->Count() - 1));
    SyncFields();
  }
  int recordIndex = -1;
  for (int i = 0; i < values.Count(); ++i) recordIndex = Column(i).Add(values.Get(i));
  return recordIndex;
}

bool TMokDb::PutRecord(int recordIndex, const TStringList& values) {
  TMokDbLock lock(*this);
  if (recordIndex < 0 || recordIndex >= RecordCountLocked()) return false;
  const int fields = std::min(values.Count(), static_cast<int>(fieldColumns_.size()));
  for (int f = 0; f < fields; ++f) Column(f).Put(recordIndex, values.Get(f));
  return true;
}

void TMokDb::SetValue(int recordIndex, int fieldIndex, const std::string& value) {
  TMokDbLock lock(*this);
  TMokFastStrings& column = Column(fieldIndex);
  if (recordIndex < column.Count()) column.Put(recordIndex, value);
}

void TMokDb::GetValue(int recordIndex, int fieldIndex, std::string& value) const {
  TMokDbLock lock(*this);
  if (fieldColumns_.empty()) return;
  value = Column(fieldIndex).Get(recordIndex);
}

void TMokDb::GetRecord(int recordIndex, TStringList& values) const {
  TMokDbLock lock(*this);
  const int fields = fieldNames_->Count();
  for (int f = 0; f < fields; ++f) values.Add(Column(f).Get(recordIndex));
}

bool TMokDb::TryGetRecord(int recordIndex, TStringList& values) const {
  TMokDbLock lock(*this);
  if (fieldColumns_.empty() || recordIndex < 0 || recordIndex >= fieldColumns_.front()->Count()) return false;
  const int fields = fieldNames_->Count();
  for (int f = 0; f < fields; ++f) values.Add(Column(f).Get(recordIndex));
  return true;
}

// Looks the marker field up again for each index, because the lock is released between records and
// the fields may change meanwhile. A caller whose indices must keep their meaning throughout holds
// the lock around the call, as TMokDbView::DeleteRecords does.
void TMokDb::MarkDeleted(const std::vector<int>& recordIndices) {
  std::string markerField;
  {
    TMokDbLock lock(*this);
    markerField = FieldCount() == 0 ? std::string("delete") : fieldNames_->Get(0);
  }
  const std::string lowerMarkerField = LowerAscii(markerField);
  const std::string marker(DeletedMarker);
  for (int recordIndex : recordIndices) {
    TMokDbLock lock(*this);
    int fieldIndex = lowerFieldNames_->IndexOf(lowerMarkerField);
    if (fieldIndex == -1) {
      fieldIndex = fieldNames_->Add(markerField);
      SyncFields();
    }
    SetValue(recordIndex, fieldIndex, marker);
  }
}

void TMokDb::Pack() {
  TMokDbLock lock(*this);
  if (fieldColumns_.empty()) return;
  // Compare every record's text, not only the pool entry its slot reaches now:
  // after a slot was taken over, the marker can sit in several pool entries.
  const std::vector<bool> marked = fieldColumns_.front()->ItemsEqualTo(std::string(DeletedMarker));
  if (std::find(marked.begin(), marked.end(), true) == marked.end()) return;
  // One mask, taken before any column changes, keeps the rows aligned: with records 1 and 3 of
  // five marked, old records 0, 2 and 4 become 0, 1 and 2.
  for (auto& column : fieldColumns_) column->DeleteMarked(marked);
}

void TMokDb::SyncFields() {
  const auto fieldCount = static_cast<std::size_t>(fieldNames_->Count());
  while (fieldColumns_.size() < fieldCount) {
    fieldColumns_.push_back(std::make_unique<TMokFastStrings>());
    // A later field starts with one empty value per existing record (uniform mode).
    const int records = RecordCountLocked();
    // For the store's first field the count comes from the new column itself and is 0. A third
    // field added to four records gets four empty texts, so its indices match the other columns.
    for (int r = 0; r < records; ++r) fieldColumns_.back()->Add(std::string());
  }
  while (fieldColumns_.size() > fieldCount) fieldColumns_.pop_back();
  // Rebuilt as a whole so that position f here is also the index of field f, which MarkDeleted
  // relies on.
  lowerFieldNames_->Clear();
  for (int f = 0; f < fieldNames_->Count(); ++f) lowerFieldNames_->Add(LowerAscii(fieldNames_->Get(f)));
}
