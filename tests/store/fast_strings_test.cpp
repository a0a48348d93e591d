#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "slot_twin.h"
#include "store/mok_fast_strings.h"

namespace {

std::vector<std::string> Items(const TMokFastStrings& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.Get(i));
  return items;
}

TEST(MokFastStrings, NewListIsEmptyUniformAndAnswersAnyIndex) {
  TMokFastStrings list;
  EXPECT_TRUE(list.Uniform());
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.IndexOf("a"), -1);
  EXPECT_EQ(list.IndexOf(""), -1);
  EXPECT_EQ(list.Get(5), "");
  EXPECT_EQ(list.PoolCount(), 2);
}

TEST(MokFastStrings, RepeatedTextStaysUniformUntilADifferentOne) {
  TMokFastStrings list;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.Add("a"), i);
  EXPECT_TRUE(list.Uniform());
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.IndexOf("a"), 0);
  EXPECT_EQ(list.Get(99), "a");
  EXPECT_EQ(list.PoolCount(), 2);  // uniform mode keeps only the text and a count

  EXPECT_EQ(list.Add("b"), 3);
  EXPECT_FALSE(list.Uniform());
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "a", "a", "b"}));
  EXPECT_EQ(list.PoolCount(), 4);  // two empty entries, one each for "a" and "b"
  EXPECT_EQ(list.EntryOf(0), list.EntryOf(2));
  EXPECT_NE(list.EntryOf(0), list.EntryOf(3));
  EXPECT_EQ(list.IndexOf("b"), 3);

  // Normal mode is for good, even when every item becomes equal again.
  list.Put(3, "a");
  EXPECT_FALSE(list.Uniform());
  list.Clear();
  EXPECT_TRUE(list.Uniform());
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.PoolCount(), 2);
}

TEST(MokFastStrings, PutInUniformMode) {
  TMokFastStrings list;
  for (int i = 0; i < 3; ++i) list.Add("a");
  list.Put(1, "a");
  list.Put(42, "a");  // no index check while nothing changes
  EXPECT_TRUE(list.Uniform());
  list.Put(1, "c");
  EXPECT_FALSE(list.Uniform());
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "c", "a"}));
}

TEST(MokFastStrings, PutOutsideTheItemsLeavesUniformModeThenRaises) {
  TMokFastStrings list;
  for (int i = 0; i < 2; ++i) list.Add("a");
  EXPECT_THROW(list.Put(2, "c"), std::out_of_range);
  EXPECT_FALSE(list.Uniform());
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "a"}));
}

TEST(MokFastStrings, DeleteInBothModes) {
  TMokFastStrings uniform;
  for (int i = 0; i < 3; ++i) uniform.Add("a");
  uniform.Delete(0);
  EXPECT_EQ(uniform.Count(), 2);
  uniform.Delete(7);  // any index names one of the equal items
  uniform.Delete(0);
  EXPECT_EQ(uniform.Count(), 0);
  EXPECT_THROW(uniform.Delete(0), std::out_of_range);  // never below zero items
  EXPECT_EQ(uniform.Count(), 0);

  TMokFastStrings normal;
  for (const char* s : {"x", "y", "z"}) normal.Add(s);
  normal.Delete(0);
  EXPECT_EQ(Items(normal), (std::vector<std::string>{"y", "z"}));
  EXPECT_EQ(normal.PoolCount(), 5);  // the pool keeps "x"
}

TEST(MokFastStrings, IndexErrorsInNormalModeChangeNothing) {
  TMokFastStrings list;
  for (const char* s : {"x", "y"}) list.Add(s);
  for (int bad : {-1, 2, 1000}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(list.Get(bad), std::out_of_range);
    EXPECT_THROW(list.Put(bad, "new text"), std::out_of_range);
    EXPECT_THROW(list.Delete(bad), std::out_of_range);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(list.PoolCount(), 4);
  }
}

TEST(MokFastStrings, EqualTextsShareOnePoolEntryAndTheEmptyTextUsesEntryOne) {
  TMokFastStrings list;
  for (const char* s : {"svchost.exe", "explorer.exe", "svchost.exe", "", "svchost.exe", ""}) list.Add(s);
  EXPECT_EQ(list.PoolCount(), 4);
  EXPECT_EQ(list.EntryOf(0), list.EntryOf(2));
  EXPECT_EQ(list.EntryOf(0), list.EntryOf(4));
  EXPECT_EQ(list.EntryOf(3), 1);
  EXPECT_EQ(list.EntryOf(5), 1);
  list.Put(1, "svchost.exe");
  EXPECT_EQ(list.EntryOf(1), list.EntryOf(0));
  EXPECT_EQ(list.PoolCount(), 4);
  EXPECT_EQ(list.IndexOf(""), 3);
}

TEST(MokFastStrings, ANewerTextTakesOverTheSlot) {
  const std::string text = "a";
  const std::string twin = SlotTwin(text);
  TMokFastStrings list;
  list.Add(text);
  list.Add(twin);
  list.Add(text);  // the slot now names the twin: "a" gets a second pool entry
  EXPECT_EQ(list.PoolCount(), 5);
  EXPECT_NE(list.EntryOf(0), list.EntryOf(2));
  EXPECT_EQ(Items(list), (std::vector<std::string>{text, twin, text}));
  // Only the items of the entry that the slot reaches are found ...
  EXPECT_EQ(list.IndexOf(text), 2);
  // ... but an exact comparison of every item sees both.
  EXPECT_EQ(list.ItemsEqualTo(text), (std::vector<bool>{true, false, true}));
}

TEST(MokFastStrings, IndexOfFallsBackToACaseInsensitivePoolSearch) {
  const std::string text = "Abc";
  TMokFastStrings list;
  list.Add("first");
  list.Add(text);
  list.Add(SlotTwin(text));
  EXPECT_EQ(list.IndexOf(text), 1);
}

// The texts are UTF-8. The fallback search compares characters, not the bytes
// of a code page: the second bytes of "\u010A" and "\u011A" read as "\u0160" and
// "\u0161" in code page 1252, one letter in two cases.
TEST(MokFastStrings, TheFallbackSearchComparesUtf8Characters) {
  const std::string dotted = "\xC4\x8A.exe";  // U+010A
  const std::string caron = "\xC4\x9A.exe";   // U+011A
  TMokFastStrings list;
  list.Add(dotted);
  list.Add(SlotTwin(caron));
  EXPECT_EQ(list.IndexOf(caron), -1);
  EXPECT_EQ(list.IndexOf(dotted), 0);
#ifdef _WIN32
  // Only the Windows build compares by the locale's case rules beyond ASCII.
  list.Add("\xC3\x89t\xC3\xA9.exe");  // U+00C9 "t" U+00E9
  list.Add(SlotTwin("\xC3\xA9t\xC3\xA9.exe"));
  EXPECT_EQ(list.IndexOf("\xC3\xA9t\xC3\xA9.exe"), 2);
#endif
}

// A stale slot after Clear would point into the new, short pool.
TEST(MokFastStrings, ClearAfterHeavyUseLeavesEverySlotZeroAndTheListUsable) {
  TMokFastStrings list;
  for (int i = 0; i < 100000; ++i) list.Add("process" + std::to_string(i) + ".exe");
  EXPECT_EQ(list.Slots().WrittenBlocks(), TSlotTable::BlockCount);
  list.Clear();

  EXPECT_EQ(list.PoolCount(), 2);
  for (std::uint32_t slot = 1; slot < TSlotTable::SlotCount; ++slot)
    ASSERT_EQ(list.Slots().Get(slot), 0) << slot;
  EXPECT_EQ(list.Slots().Get(0), 1);  // the empty text's slot names entry 1

  EXPECT_EQ(list.IndexOf("process7.exe"), -1);
  list.Add("first");
  list.Add("process7.exe");
  list.Add("");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"first", "process7.exe", ""}));
  EXPECT_EQ(list.PoolCount(), 4);  // the empty text found its entry through slot 0
  EXPECT_EQ(list.IndexOf("process7.exe"), 1);
  EXPECT_EQ(list.EntryOf(2), 1);
}

// Removing marked items in one pass must leave the state that deleting them one
// by one, highest index first, leaves.
TEST(MokFastStrings, DeleteMarkedEqualsDeletingOneByOne) {
  std::mt19937 random(7);
  for (bool uniform : {true, false}) {
    for (int round = 0; round < 20; ++round) {
      TMokFastStrings batch, single;
      const int count = static_cast<int>(random() % 40);
      for (int i = 0; i < count; ++i) {
        const std::string text = uniform ? "same" : "t" + std::to_string(random() % 5);
        batch.Add(text);
        single.Add(text);
      }
      std::vector<bool> remove(static_cast<std::size_t>(count));
      for (std::size_t i = 0; i < remove.size(); ++i) remove[i] = random() % 3 == 0;
      batch.DeleteMarked(remove);
      for (int i = count - 1; i >= 0; --i)
        if (remove[static_cast<std::size_t>(i)]) single.Delete(i);
      EXPECT_EQ(batch.Count(), single.Count());
      EXPECT_EQ(batch.Uniform(), single.Uniform());
      EXPECT_EQ(Items(batch), Items(single));
      if (!batch.Uniform()) {
        for (int i = 0; i < batch.Count(); ++i) EXPECT_EQ(batch.EntryOf(i), single.EntryOf(i));
      }
    }
  }
}

}  // namespace
