#include "store/slot_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "base/fault_point.h"
#include "store/zero_pages.h"

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Slot numbers whose value is not 0.
std::vector<std::uint32_t> SetSlots(const TSlotTable& table) {
  std::vector<std::uint32_t> set;
  for (std::uint32_t slot = 0; slot < TSlotTable::SlotCount; ++slot)
    if (table.Get(slot) != 0) set.push_back(slot);
  return set;
}

#ifdef __linux__
// Pages of the table that are in memory; must be asked before anything reads the
// table, since reading maps the zero page.
std::vector<std::size_t> ResidentPages(const TSlotTable& table) {
  const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t bytes = TSlotTable::SlotCount * sizeof(std::int32_t);
  std::vector<unsigned char> inCore((bytes + pageSize - 1) / pageSize);
  EXPECT_EQ(mincore(const_cast<std::int32_t*>(table.Data()), bytes, inCore.data()), 0);
  std::vector<std::size_t> resident;
  for (std::size_t page = 0; page < inCore.size(); ++page)
    if (inCore[page] & 1) resident.push_back(page);
  return resident;
}

TEST(SlotTable, ANewTableAndAClearWriteNoPageThatWasNotUsed) {
  TSlotTable table;
  EXPECT_TRUE(ResidentPages(table).empty());

  const auto pageSize = static_cast<std::uint32_t>(sysconf(_SC_PAGESIZE));
  const std::uint32_t slotsPerPage = pageSize / sizeof(std::int32_t);
  table.Set(3 * slotsPerPage + 7, 11);
  table.Set(200 * slotsPerPage, 12);
  table.Clear();
  // Only the two written pages: a Clear that filled the whole table would bring in all of them.
  EXPECT_EQ(ResidentPages(table), (std::vector<std::size_t>{3, 200}));
  EXPECT_TRUE(SetSlots(table).empty());
}
#endif

TEST(SlotTable, NewTableHasEverySlotZero) {
  TSlotTable table;
  EXPECT_EQ(table.WrittenBlocks(), 0u);
  EXPECT_TRUE(SetSlots(table).empty());
}

TEST(SlotTable, ClearAfterEverySlotWasWrittenLeavesAllZeroAndTheTableUsable) {
  TSlotTable table;
  for (std::uint32_t slot = 0; slot < TSlotTable::SlotCount; ++slot)
    table.Set(slot, static_cast<std::int32_t>(slot) + 1);
  EXPECT_EQ(table.WrittenBlocks(), TSlotTable::BlockCount);
  table.Clear();
  EXPECT_EQ(table.WrittenBlocks(), 0u);
  EXPECT_TRUE(SetSlots(table).empty());

  // Usable again, and a second Clear finds the new writes as well.
  const std::uint32_t lastSlot = TSlotTable::SlotCount - 1;
  table.Set(lastSlot, 5);
  table.Set(0, 6);
  EXPECT_EQ(SetSlots(table), (std::vector<std::uint32_t>{0, lastSlot}));
  EXPECT_EQ(table.Get(lastSlot), 5);
  table.Clear();
  EXPECT_TRUE(SetSlots(table).empty());
}

TEST(SlotTable, SlotNumbersWrapAtTheTableSize) {
  TSlotTable table;
  table.Set(TSlotTable::SlotCount + 9, 4);  // a hash, not yet masked
  EXPECT_EQ(table.Get(9), 4);
  EXPECT_EQ(table.Get(0xFFFC0000u | 9u), 4);
  table.Clear();
  EXPECT_EQ(table.Get(9), 0);
}

TEST(SlotTable, MovingHandsOverTheSlotsAndTheirWrites) {
  TSlotTable first;
  first.Set(77, 3);
  TSlotTable second(std::move(first));
  EXPECT_EQ(second.Get(77), 3);
  EXPECT_EQ(second.WrittenBlocks(), 1u);
  EXPECT_EQ(first.WrittenBlocks(), 0u);  // the moved-from table has nothing left to clear

  TSlotTable third;
  third.Set(5, 1);
  third = std::move(second);  // gives back third's own pages
  EXPECT_EQ(third.Get(77), 3);
  EXPECT_EQ(third.Get(5), 0);
  third.Clear();
  EXPECT_TRUE(SetSlots(third).empty());
}

TEST(ZeroPages, ARefusedAllocationIsBadAlloc) {
  const std::size_t refused[] = {0, std::numeric_limits<std::size_t>::max() / 2 + 1};
  for (std::size_t bytes : refused) {
    SCOPED_TRACE(bytes);
    EXPECT_THROW(TZeroPages pages(bytes), std::bad_alloc);
  }
}

TEST(ZeroPages, ComeZeroedAndMoveOnlyOnce) {
  TZeroPages pages(3 * 4096 + 1);
  const auto* bytes = static_cast<const unsigned char*>(pages.Data());
  for (std::size_t i = 0; i < pages.Size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
  void* const data = pages.Data();
  TZeroPages taken(std::move(pages));
  EXPECT_EQ(taken.Data(), data);
  EXPECT_EQ(pages.Data(), nullptr);
  EXPECT_EQ(pages.Size(), 0u);
}

// A test build can make the table allocation fail; the table then never exists.
TEST(SlotTable, TheStoreTableFaultPointThrowsBadAlloc) {
  struct HandlerScope {
    FaultPointHandler saved = std::exchange(
        faultPointHandler, [](const char* point) { return std::strcmp(point, "store-table") == 0; });
    ~HandlerScope() { faultPointHandler = saved; }
  } scope;
  EXPECT_THROW(TSlotTable table, std::bad_alloc);
}

}  // namespace
