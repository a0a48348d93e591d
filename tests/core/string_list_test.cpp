/*
 * Tests order, lookup and update counting of TStringList. Lookup ignores case by default, but both
 * Sort and IndexOf go through CompareStrings, so a subclass can change what counts as equal. Bad
 * indexes throw and leave the list as it was.
 */
#include "core/string_list.h"

#include <gtest/gtest.h>

namespace {

// Compares by length only, to show that Sort and IndexOf use the override.
class ByLength : public TStringList {
 protected:
  int CompareStrings(const std::string& a, const std::string& b) const override {
    // Cast before subtracting, since unsigned sizes would wrap: "a" against "ccc" has to give -2.
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
  }
};

TEST(StringList, AddObjectsExchangeAndIndexErrors) {
  TStringList list;
  EXPECT_EQ(list.AddObject("one", 1), 0);
  EXPECT_EQ(list.AddObject("two", 2), 1);
  list.Exchange(0, 1);
  EXPECT_EQ(list[0], "two");
  // The object moves along with its string.
  EXPECT_EQ(list.Objects(0), 2);
  EXPECT_EQ(list.IndexOf("ONE"), 1);
  EXPECT_EQ(list.IndexOf("three"), -1);
  EXPECT_THROW(list.Get(2), std::out_of_range);
  EXPECT_THROW(list.Get(-1), std::out_of_range);
  EXPECT_THROW(list.Exchange(0, 5), std::out_of_range);
  EXPECT_THROW(list.Delete(2), std::out_of_range);
  EXPECT_EQ(list.Count(), 2);
}

TEST(StringList, SortedListInsertsInOrderAndFindsByBinarySearch) {
  TStringList list;
  // From here on Add picks the position itself, giving Apple, banana, fig, pear; Insert at a
  // chosen index is refused because it could break that order.
  list.SetSorted(true);
  for (const char* s : {"pear", "Apple", "fig", "banana"}) list.Add(s);
  EXPECT_EQ(list[0], "Apple");
  EXPECT_EQ(list[3], "pear");
  EXPECT_EQ(list.IndexOf("FIG"), 2);
  EXPECT_EQ(list.IndexOf("grape"), -1);
  EXPECT_THROW(list.Insert(0, "x"), std::logic_error);
}

TEST(StringList, SortUsesTheOverriddenComparison) {
  ByLength list;
  for (const char* s : {"ccc", "a", "bb"}) list.Add(s);
  list.Sort();
  EXPECT_EQ(list[0], "a");
  EXPECT_EQ(list[2], "ccc");
  EXPECT_EQ(list.IndexOf("zz"), 1);  // equal length counts as equal
}

TEST(StringList, UpdateBracketsNest) {
  TStringList list;
  list.BeginUpdate();
  list.BeginUpdate();
  EXPECT_EQ(list.UpdateCount(), 2);
  list.EndUpdate();
  list.EndUpdate();
  // One EndUpdate more than BeginUpdate: the count stops at 0 and does not go negative.
  list.EndUpdate();
  EXPECT_EQ(list.UpdateCount(), 0);
}

}  // namespace
