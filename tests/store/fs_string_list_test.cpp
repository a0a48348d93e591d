/*
 * Pins down the case-blind order of TMokFsStringList, first by the sign of the static comparison
 * and then through what Sort and IndexOf make of it.
 */
#include <gtest/gtest.h>

#include <set>

#include "store/mok_fs_string_list.h"

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(MokFsStringList, ComparesAsciiFoldedToUpperCaseAsUnsignedBytes) {
  struct Case {
    std::string a, b;
    int sign;
  };
  // Folding goes up, not down: "z" becomes 0x5A and so sorts before "_" at 0x5F, while bytes above
  // 0x7F are compared as they are.
  const Case cases[] = {
      {"abc", "ABC", 0}, {"", "", 0},         {"a", "b", -1},    {"B", "a", 1},    {"_", "z", 1},
      {"_", "Z", 1},     {"[", "z", 1},       {"ab", "abc", -1}, {"abc", "AB", 1}, {"", "a", -1},
      {"\x80", "z", 1},  {"\xE9", "\xC9", 1}, {"a\x01", "A", 1}, {"x1", "X2", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " vs " + c.b);
    EXPECT_EQ(Sign(TMokFsStringList::CompareAsciiCaseInsensitive(c.a, c.b)), c.sign);
  }
}

TEST(MokFsStringList, SortPutsUnderscoreAfterLetters) {
  TMokFsStringList list;
  for (const char* s : {"b", "A", "a", "_x", "B"}) list.Add(s);
  list.Sort();
  // Texts that differ only in case are equal to Sort and may come out in either order, so each
  // pair is compared as a set.
  EXPECT_EQ((std::set<std::string>{list[0], list[1]}), (std::set<std::string>{"A", "a"}));
  EXPECT_EQ((std::set<std::string>{list[2], list[3]}), (std::set<std::string>{"b", "B"}));
  EXPECT_EQ(list[4], "_x");
}

TEST(MokFsStringList, IndexOfFindsTheFirstEqualItemSortedOrNot) {
  TMokFsStringList list;
  for (const char* s : {"zeta", "Beta", "beta", "alpha"}) list.Add(s);
  EXPECT_EQ(list.IndexOf("BETA"), 1);
  EXPECT_EQ(list.IndexOf("gamma"), -1);
  list.SetSorted(true);
  EXPECT_EQ(list.IndexOf("ALPHA"), 0);
  const int beta = list.IndexOf("bEtA");
  EXPECT_EQ(beta, 1);
  EXPECT_EQ(list.IndexOf("ZETA"), 3);
  EXPECT_EQ(list.IndexOf("omega"), -1);
}

}  // namespace
