/*
 * Keeps the zero pages and the record of written blocks in step when the table is moved or
 * cleared.
 */
#include "store/slot_table.h"

#include <cstring>
#include <utility>

TSlotTable::TSlotTable() : pages_(SlotCount * sizeof(std::int32_t)) {}

TSlotTable::TSlotTable(TSlotTable&& other) noexcept
    : pages_(std::move(other.pages_)), written_(std::exchange(other.written_, {})) {}

TSlotTable& TSlotTable::operator=(TSlotTable&& other) noexcept {
  pages_ = std::move(other.pages_);
  // The marks leave with the pages: a mark left behind would make Clear write through the source's
  // null pointer.
  written_ = std::exchange(other.written_, {});
  return *this;
}

void TSlotTable::Clear() noexcept {
  if (written_.none()) return;
  for (std::uint32_t block = 0; block < BlockCount; ++block) {
    if (written_.test(block))
      std::memset(Slots() + block * SlotsPerBlock, 0, SlotsPerBlock * sizeof(std::int32_t));
  }
  written_.reset();
}
