#pragma once
// TSlotTable: the string pool's fixed, directly addressed table of 2^18 slots,
// every slot 0 until it is set. It lives on zero pages from the system and
// remembers which blocks were written, so a new table costs no resident memory
// and Clear rewrites only the blocks that were used.

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "store/zero_pages.h"

class TSlotTable {
 public:
  static constexpr std::uint32_t SlotCount = 1u << 18;
  static constexpr std::uint32_t SlotMask = SlotCount - 1;
  // One page of slots: the unit in which writes are remembered and cleared.
  static constexpr std::uint32_t SlotsPerBlock = 4096 / sizeof(std::int32_t);
  static constexpr std::uint32_t BlockCount = SlotCount / SlotsPerBlock;

  // A table of zero slots; throws std::bad_alloc when the memory cannot be had.
  TSlotTable();
  // A moved-from table owns no memory and no written blocks.
  TSlotTable(TSlotTable&& other) noexcept;
  TSlotTable& operator=(TSlotTable&& other) noexcept;
  TSlotTable(const TSlotTable&) = delete;
  TSlotTable& operator=(const TSlotTable&) = delete;

  // `slot` is taken modulo SlotCount.
  std::int32_t Get(std::uint32_t slot) const { return Slots()[slot & SlotMask]; }
  void Set(std::uint32_t slot, std::int32_t value) {
    slot &= SlotMask;
    written_.set(slot / SlotsPerBlock);
    Slots()[slot] = value;
  }
  // Every slot 0 again; blocks that were never written are not touched.
  void Clear() noexcept;
  // Blocks written since the table was made or last cleared.
  std::size_t WrittenBlocks() const { return written_.count(); }
  const std::int32_t* Data() const { return Slots(); }

 private:
  std::int32_t* Slots() const { return static_cast<std::int32_t*>(pages_.Data()); }

  TZeroPages pages_;
  std::bitset<BlockCount> written_;
};
