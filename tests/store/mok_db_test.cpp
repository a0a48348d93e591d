/*
 * Exercises TMokDb as a table of text columns: records go in through AddRecord or AddRecords,
 * which create fields as needed, and come back through GetValue and GetRecord. Deletion takes two
 * steps, since MarkDeleted puts a marker text into field 0 and Pack later removes the records that
 * carry it. Small helpers turn lists and columns into string vectors, so that a whole state can be
 * compared at once. The fixture supplies the lock and a store without an owner.
 */
#include "store/mok_db.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "slot_twin.h"
#include "store/db_mutex.h"

namespace {

const std::string kMarker(TMokDb::DeletedMarker);

TStringList Values(std::initializer_list<const char*> texts) {
  TStringList list;
  for (const char* t : texts) list.Add(t);
  return list;
}

std::vector<std::string> Strings(const TStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

std::vector<std::string> FieldNames(const TMokDb& db) {
  std::vector<std::string> names;
  for (int f = 0; f < db.FieldCount(); ++f) names.push_back(db.FieldName(f));
  return names;
}

// GetValue leaves its variable alone when the store has no fields, so an empty result here can
// mean that as well as a stored empty text.
std::string Value(const TMokDb& db, int record, int field) {
  std::string value;
  db.GetValue(record, field, value);
  return value;
}

// Field 0 of every record, in order.
std::vector<std::string> FirstField(const TMokDb& db) {
  std::vector<std::string> column;
  for (int r = 0; r < db.RecordCount(); ++r) column.push_back(Value(db, r, 0));
  return column;
}

// One record per text, in one field.
void AddOneFieldRecords(TMokDb& db, std::initializer_list<const char*> texts) {
  for (const char* t : texts) {
    TStringList values = Values({t});
    db.AddRecord(values);
  }
}

class MokDbTest : public ::testing::Test {
 protected:
  // Declared before db_ so that it is constructed first and destroyed last; the store then lives
  // entirely within the lifetime of the lock.
  DbMutexLifetime mutex_;
  TMokDb db_{nullptr};
};

TEST_F(MokDbTest, AddRecordCreatesAutomaticallyNamedFields) {
  TStringList first = Values({"a", "b", "c"});
  EXPECT_EQ(db_.AddRecord(first), 0);
  // The number in an automatic name is the field's index minus one, which is why the first field
  // is "field-1" and the fourth, added below, is "field2".
  EXPECT_EQ(FieldNames(db_), (std::vector<std::string>{"field-1", "field0", "field1"}));
  EXPECT_EQ(db_.RecordCount(), 1);

  // The caller's list grows to the store's fields.
  TStringList second = Values({"x"});
  EXPECT_EQ(db_.AddRecord(second), 1);
  EXPECT_EQ(Strings(second), (std::vector<std::string>{"x", "", ""}));

  // A longer record adds a field; earlier records read the empty text in it.
  TStringList third = Values({"p", "q", "r", "s"});
  EXPECT_EQ(db_.AddRecord(third), 2);
  EXPECT_EQ(db_.FieldName(3), "field2");
  EXPECT_EQ(Value(db_, 0, 3), "");
  EXPECT_EQ(Value(db_, 2, 3), "s");

  TStringList record;
  record.Add("kept");
  db_.GetRecord(0, record);  // appends, does not clear
  EXPECT_EQ(Strings(record), (std::vector<std::string>{"kept", "a", "b", "c", ""}));
  EXPECT_THROW(db_.FieldName(4), std::out_of_range);
}

TEST_F(MokDbTest, ABatchOfRecordsTakesTheLockOnceAndAPutRecordOnce) {
  std::vector<TStringList> batch;
  batch.push_back(Values({"a", "1"}));
  batch.push_back(Values({"b"}));  // grows to the store's fields
  batch.push_back(Values({"c", "3", "extra"}));
  unsigned long before = DbMutexAcquisitions();
  // The result is the index of the last record added. The batch widens the store halfway: its
  // first record creates two fields and its third one a further field.
  EXPECT_EQ(db_.AddRecords(batch), 2);
  EXPECT_EQ(DbMutexAcquisitions() - before, 1u);
  EXPECT_EQ(FieldNames(db_), (std::vector<std::string>{"field-1", "field0", "field1"}));
  EXPECT_EQ(Strings(batch[1]), (std::vector<std::string>{"b", ""}));
  EXPECT_EQ(Value(db_, 0, 2), "");  // the field came later: the earlier records hold the empty text
  EXPECT_EQ(Value(db_, 2, 2), "extra");

  // The counter is read again so that locks taken by the checks above do not count towards
  // PutRecord.
  before = DbMutexAcquisitions();
  EXPECT_TRUE(db_.PutRecord(1, Values({"B", "2"})));
  EXPECT_EQ(DbMutexAcquisitions() - before, 1u);
  EXPECT_EQ(Value(db_, 1, 0), "B");
  EXPECT_EQ(Value(db_, 1, 1), "2");
  EXPECT_EQ(Value(db_, 1, 2), "");  // fields past the values are left alone
  EXPECT_FALSE(db_.PutRecord(3, Values({"gone"})));
  EXPECT_FALSE(db_.PutRecord(-1, Values({"gone"})));
  EXPECT_EQ(FirstField(db_), (std::vector<std::string>{"a", "B", "c"}));

  std::vector<TStringList> empty;
  EXPECT_EQ(db_.AddRecords(empty), -1);
}

TEST_F(MokDbTest, AddRecordOfNoValuesOnAnEmptyStoreAddsNothing) {
  TStringList none;
  EXPECT_EQ(db_.AddRecord(none), -1);
  EXPECT_EQ(db_.FieldCount(), 0);
  EXPECT_EQ(db_.RecordCount(), 0);
}

TEST_F(MokDbTest, GetValueWithoutFieldsLeavesTheVariable) {
  std::string value = "preset";
  db_.GetValue(0, 0, value);
  EXPECT_EQ(value, "preset");
  db_.GetValue(3, 7, value);
  EXPECT_EQ(value, "preset");
}

TEST_F(MokDbTest, SetValueAndGetValueIndexRules) {
  AddOneFieldRecords(db_, {"r0", "r1", "r2"});
  // With three records, index 5 and the boundary index 3 are both past the end. Such a write is
  // dropped without an exception and adds no record.
  db_.SetValue(5, 0, "v");
  db_.SetValue(3, 0, "v");
  EXPECT_EQ(FirstField(db_), (std::vector<std::string>{"r0", "r1", "r2"}));
  db_.SetValue(1, 0, "v");
  EXPECT_EQ(FirstField(db_), (std::vector<std::string>{"r0", "v", "r2"}));

  // A bad field index throws even though record 0 exists, unlike the bad record indices above.
  EXPECT_THROW(db_.SetValue(0, 1, "v"), std::out_of_range);
  EXPECT_THROW(db_.SetValue(0, -1, "v"), std::out_of_range);
  EXPECT_THROW(Value(db_, 0, 1), std::out_of_range);
  EXPECT_THROW(Value(db_, 3, 0), std::out_of_range);  // normal-mode column
  TStringList record;
  EXPECT_THROW(db_.GetRecord(3, record), std::out_of_range);

  // A column in uniform mode answers any record index with its one text.
  TStringList wide = Values({"r3", ""});
  // This record adds field 1, which holds the empty text in all four records and is therefore
  // uniform. Field 0 has differing texts, so there an index past the end throws.
  db_.AddRecord(wide);
  EXPECT_EQ(Value(db_, 99, 1), "");
}

// A thread that holds the lock can enter the store again, as the threaded test below does with
// AddRecord under TMokDbLock. A check from this thread would therefore prove nothing, and a second
// one has to ask.
TEST_F(MokDbTest, AFailingOperationReleasesTheLock) {
  AddOneFieldRecords(db_, {"r0"});
  EXPECT_THROW(db_.SetValue(0, 9, "v"), std::out_of_range);
  // Another thread can still get in.
  auto other = std::async(std::launch::async, [&] { return db_.RecordCount(); });
  ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(other.get(), 1);
}

TEST_F(MokDbTest, MarkDeletedThenPackKeepsTheOthersInOrder) {
  for (int r = 0; r < 5; ++r) {
    TStringList values;
    values.Add("r" + std::to_string(r));
    values.Add("second" + std::to_string(r));
    values.Add("state");
    db_.AddRecord(values);
  }
  // Index 9 does not exist and is passed over. Marking removes nothing yet, so the indices of the
  // other records stay valid until Pack.
  db_.MarkDeleted({1, 3, 9});
  EXPECT_EQ(db_.RecordCount(), 5);
  EXPECT_EQ(Value(db_, 3, 0), kMarker);
  db_.Pack();
  EXPECT_EQ(FirstField(db_), (std::vector<std::string>{"r0", "r2", "r4"}));
  // After Pack the old record 2 is record 1 and the old record 4 is record 2; every column has to
  // close the same gaps or the rows would mix.
  EXPECT_EQ(Value(db_, 1, 1), "second2");
  EXPECT_EQ(Value(db_, 2, 2), "state");
  EXPECT_EQ(db_.FieldCount(), 3);
}

TEST_F(MokDbTest, MarkDeletedOnAStoreWithoutFieldsCreatesTheDeleteField) {
  db_.MarkDeleted({0});
  EXPECT_EQ(FieldNames(db_), (std::vector<std::string>{"delete"}));
  EXPECT_EQ(db_.RecordCount(), 0);
  db_.Pack();
  EXPECT_EQ(db_.RecordCount(), 0);

  TMokDb bare(nullptr);
  bare.Pack();  // no column at all
  EXPECT_EQ(bare.FieldCount(), 0);
}

TEST_F(MokDbTest, PackRemovesARecordMarkedWithoutMarkDeleted) {
  TStringList marked = Values({TMokDb::DeletedMarker.data(), "x"});
  AddOneFieldRecords(db_, {"keep"});
  // The marker arrives as ordinary text here, so Pack has to recognise it by reading field 0 and
  // cannot rely on indices remembered from MarkDeleted.
  db_.AddRecord(marked);
  TStringList lowerCase = Values({"___###deleted###___"});
  db_.AddRecord(lowerCase);  // only the exact marker counts
  db_.Pack();
  EXPECT_EQ(FirstField(db_), (std::vector<std::string>{"keep", "___###deleted###___"}));
}

TEST_F(MokDbTest, PackEmptiesAStoreWhoseFirstColumnIsAllMarkers) {
  for (int r = 0; r < 4; ++r) {
    TStringList values = Values({TMokDb::DeletedMarker.data(), "v"});
    db_.AddRecord(values);
  }
  db_.Pack();
  EXPECT_EQ(db_.RecordCount(), 0);
  // Emptying the store by Pack keeps its fields, unlike Clear, and the next record starts at index
  // 0 again.
  EXPECT_EQ(db_.FieldCount(), 2);
  TStringList next = Values({"a", "b"});
  EXPECT_EQ(db_.AddRecord(next), 0);
}

// When another text takes over the marker's slot between two MarkDeleted calls,
// the marker ends up in two pool entries. A look-up through the slot reaches
// only the newer one; Pack must still remove both records.
TEST_F(MokDbTest, PackRemovesMarkersInAnOlderPoolEntry) {
  const std::string twin = SlotTwin(kMarker);

  // What a slot look-up loop (IndexOf, Delete, repeat) does to such a column.
  TMokFastStrings column;
  for (const char* s : {"p0", "p1", "p2"}) column.Add(s);
  // The first Put gives the marker a pool entry reached through its slot. The twin then claims
  // that slot, so the second Put misses the old entry and makes a new one. The loop below deletes
  // item 2 and stops, with item 0 still holding the marker.
  column.Put(0, kMarker);
  column.Add(twin);
  column.Put(2, kMarker);
  for (int i; (i = column.IndexOf(kMarker)) != -1;) column.Delete(i);
  ASSERT_EQ(column.Get(0), kMarker) << "the look-up loop no longer misses the older marker";

  // The same sequence through the store: records 0 and 2 are marked with the twin added in
  // between, so only "p1" and the twin may remain.
  AddOneFieldRecords(db_, {"p0", "p1", "p2"});
  db_.MarkDeleted({0});
  AddOneFieldRecords(db_, {twin.c_str()});
  db_.MarkDeleted({2});
  db_.Pack();
  EXPECT_EQ(FirstField(db_), (std::vector<std::string>{"p1", twin}));
}

TEST_F(MokDbTest, ClearStartsTheAutomaticNamesAgain) {
  TStringList first = Values({"a", "b", "c"});
  db_.AddRecord(first);
  db_.Clear();
  EXPECT_EQ(db_.FieldCount(), 0);
  EXPECT_EQ(db_.RecordCount(), 0);
  TStringList second = Values({"x", "y"});
  EXPECT_EQ(db_.AddRecord(second), 0);
  EXPECT_EQ(FieldNames(db_), (std::vector<std::string>{"field-1", "field0"}));
}

TEST_F(MokDbTest, IsAComponentFreedWithItsOwner) {
  TComponent owner(nullptr);
  auto* owned = new TMokDb(&owner);
  EXPECT_STREQ(owned->ClassName(), "TMokDb");
  EXPECT_TRUE(owned->Interlocked());
  EXPECT_EQ(owner.ComponentCount(), 1);
  TStringList values = Values({"a"});
  owned->AddRecord(values);
  // The owner's destruction frees the store (the sanitizers report a leak otherwise).
}

TEST_F(MokDbTest, ThreadsAddingRecordsKeepEveryRecordWhole) {
  constexpr int kPerThread = 300;
  auto addRecords = [&](const std::string& tag) {
    for (int i = 0; i < kPerThread; ++i) {
      // Held over both calls, so that no other thread can change the store between adding the
      // record and reading it back by index.
      TMokDbLock lock(db_);
      TStringList values;
      values.Add(tag);
      values.Add(tag + std::to_string(i));
      const int index = db_.AddRecord(values);
      EXPECT_EQ(Value(db_, index, 0), tag);
    }
  };
  std::thread a(addRecords, "a"), b(addRecords, "b");
  a.join();
  b.join();
  ASSERT_EQ(db_.RecordCount(), 2 * kPerThread);
  for (int r = 0; r < db_.RecordCount(); ++r) {
    const std::string tag = Value(db_, r, 0);
    // Tags are one letter long, so the first letter of a text such as "a17" must match field 0; a
    // mismatch means that two threads' values were mixed in one record.
    EXPECT_EQ(Value(db_, r, 1).substr(0, 1), tag);
  }
}

}  // namespace
