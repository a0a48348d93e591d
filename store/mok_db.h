#pragma once
// TMokDb: an in-memory table of text values, column-oriented (one
// TMokFastStrings per field). Records are identified by position; deleting is
// two steps, MarkDeleted writes DeletedMarker into field 0 and Pack removes
// every marked record. All stores of the process share the one DbMutex.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/component.h"
#include "core/string_list.h"
#include "store/mok_fast_strings.h"

class TMokDb : public TComponent {
 public:
  // Field 0 of a record that is marked deleted holds this text.
  static constexpr std::string_view DeletedMarker = "___###DELETED###___";

  // A new empty store: no fields, no records, Interlocked true.
  explicit TMokDb(TComponent* owner);
  ~TMokDb() override;

  QUELLON_CLASS_INFO(TMokDb, TComponent)

  // A stored setting of the component; locking does not depend on it.
  bool Interlocked() const { return interlocked_; }
  void SetInterlocked(bool value) { interlocked_ = value; }

  // Takes / releases the shared DbMutex (re-entrant). Wrap several operations
  // that must see the same state; TMokDbLock does it for a scope.
  void Lock() const;
  void Unlock() const;

  // Removes all fields and all records.
  void Clear();
  int FieldCount() const;
  int RecordCount() const;
  // Name of field `fieldIndex`; throws std::out_of_range on a bad index.
  std::string FieldName(int fieldIndex) const;

  // Appends a record. `values` grows with empty texts up to FieldCount; missing
  // fields are created with automatic names ("field-1", "field0", ...).
  // Returns the new record's index, or -1 when `values` is (still) empty.
  int AddRecord(TStringList& values);
  // Appends every record of `records` under one hold of the lock, each as
  // AddRecord does; returns the index of the last one added, or -1.
  int AddRecords(std::vector<TStringList>& records);
  // Sets the first values.Count() fields of a record under one hold of the lock;
  // a record index outside the records is ignored (false).
  bool PutRecord(int recordIndex, const TStringList& values);
  // Sets one value; a record index at or beyond RecordCount is ignored. Throws
  // std::out_of_range on a bad field index (and, for a column in normal mode,
  // on a negative record index).
  void SetValue(int recordIndex, int fieldIndex, const std::string& value);
  // Reads one value into `value`; leaves it unchanged when the store has no
  // field. Throws std::out_of_range on a bad field index, and on a bad record
  // index of a column in normal mode.
  void GetValue(int recordIndex, int fieldIndex, std::string& value) const;
  // Appends every value of record `recordIndex` to `values` (not cleared first).
  // Throws like GetValue.
  void GetRecord(int recordIndex, TStringList& values) const;
  // Appends every value of record `recordIndex` when the store holds it; false
  // (nothing appended) otherwise. One hold of the lock, taken once: a reader
  // that draws many records pays one round trip per record.
  bool TryGetRecord(int recordIndex, TStringList& values) const;
  // Writes DeletedMarker into field 0 of each listed record (indices beyond
  // the records are ignored). A store without fields gains the field "delete".
  void MarkDeleted(const std::vector<int>& recordIndices);
  // Removes every record whose field 0 holds DeletedMarker, in one pass under
  // the lock; the others keep their order.
  void Pack();

 private:
  // Makes the columns follow the field names and rebuilds the lower-case names.
  void SyncFields();
  // The parts of AddRecord and RecordCount that run with the lock held.
  int AddRecordLocked(TStringList& values);
  int RecordCountLocked() const;
  TMokFastStrings& Column(int fieldIndex) const;

  std::vector<std::unique_ptr<TMokFastStrings>> fieldColumns_;
  std::unique_ptr<TMokFastStrings> fieldNames_;
  std::unique_ptr<TMokFastStrings> lowerFieldNames_;
  bool interlocked_ = true;
};

// Holds the store lock (DbMutex) for a scope: several operations that must see
// one state, e.g. MarkDeleted followed by Pack.
class TMokDbLock {
 public:
  explicit TMokDbLock(const TMokDb& db) : db_(db) { db_.Lock(); }
  ~TMokDbLock() { db_.Unlock(); }
  TMokDbLock(const TMokDbLock&) = delete;
  TMokDbLock& operator=(const TMokDbLock&) = delete;

 private:
  const TMokDb& db_;
};
