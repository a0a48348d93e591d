#pragma once
// TMokFastStrings: one column of texts, one per record. Every distinct text is
// stored once in an append-only pool that is found through a fixed, directly
// addressed table of 2^18 slots (no chaining: a newer text takes over its slot).
// A column whose items are all the same text keeps only that text and a count.

#include <cstdint>
#include <string>
#include <vector>

#include "core/component.h"
#include "store/slot_table.h"

class TMokFastStrings : public TObject {
 public:
  static constexpr int SlotCount = static_cast<int>(TSlotTable::SlotCount);
  static constexpr std::uint32_t SlotMask = TSlotTable::SlotMask;

  // An empty list in uniform mode. Throws std::bad_alloc when its slot table
  // cannot be had.
  TMokFastStrings();
  ~TMokFastStrings() override;
  TMokFastStrings(const TMokFastStrings&) = delete;
  TMokFastStrings& operator=(const TMokFastStrings&) = delete;

  QUELLON_CLASS_INFO(TMokFastStrings, TObject)

  // Back to the initial state: no items, a pool of the two empty-text entries.
  void Clear();
  int Count() const { return uniform_ ? uniformCount_ : static_cast<int>(itemEntries_.size()); }
  // Appends `text`; returns the index of the new item.
  int Add(const std::string& text);
  // Text of item `index`; in uniform mode the one text for any index. The
  // reference is valid until the list changes. Throws std::out_of_range on a
  // bad index in normal mode.
  const std::string& Get(int index) const {
    if (uniform_) return uniformText_;
    CheckIndex(index);
    return pool_[static_cast<std::size_t>(itemEntries_[static_cast<std::size_t>(index)])].text;
  }
  // Sets item `index`; throws std::out_of_range on a bad index in normal mode
  // (after leaving uniform mode when `text` differs from the uniform text).
  void Put(int index, const std::string& text);
  // Index of an item whose text is `text`, or -1. Only items that refer to the
  // pool entry currently reachable for the text are found.
  int IndexOf(const std::string& text) const;
  // Removes item `index`; throws std::out_of_range on a bad index in normal mode.
  void Delete(int index);
  // Removes every item i with remove[i] true in one pass, with the same result
  // as deleting them one by one. remove.size() must equal Count().
  void DeleteMarked(const std::vector<bool>& remove);
  // For every item: true when its text equals `text` byte for byte (whichever
  // pool entry holds it).
  std::vector<bool> ItemsEqualTo(const std::string& text) const;

  bool Uniform() const { return uniform_; }
  int PoolCount() const { return static_cast<int>(pool_.size()); }
  // Pool entry number of item `index` in normal mode; throws std::out_of_range otherwise.
  int EntryOf(int index) const;
  const TSlotTable& Slots() const { return slots_; }

 private:
  struct PoolEntry {
    std::string text;
    std::uint32_t hash;
  };
  // Pool entry for `text`, appended and placed in its slot when the slot does not hold it.
  std::int32_t Intern(const std::string& text);
  void LeaveUniformMode();
  void CheckIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(itemEntries_.size())) ThrowIndexError(index);
  }
  [[noreturn]] static void ThrowIndexError(int index);

  bool uniform_ = true;
  std::string uniformText_;
  int uniformCount_ = 0;
  std::vector<std::int32_t> itemEntries_;
  std::vector<PoolEntry> pool_;
  TSlotTable slots_;
};
