// The shared ASCII case helpers and the folder-name rule.
#include "base/ascii_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/folder_text.h"

namespace {

// Reduces a comparison result to -1, 0 or 1, so that a test depends on its sign and not on its
// size: Sign(-31) is 0 - 1 = -1.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(AsciiCase, OnlyTheLettersChangeForNarrowAndWideText) {
  // The neighbours of both letter ranges and non-ASCII letters stay as they are.
  const struct {
    // Wide enough to hold each case once; the casts below narrow it to wchar_t and char.
    char32_t in, lower, upper;
  } cases[] = {
      {U'A', U'a', U'A'}, {U'Z', U'z', U'Z'}, {U'a', U'a', U'A'}, {U'z', U'z', U'Z'},
      {U'@', U'@', U'@'}, {U'[', U'[', U'['}, {U'`', U'`', U'`'}, {U'{', U'{', U'{'},
      {U'0', U'0', U'0'}, {0xC4, 0xC4, 0xC4}, {0xE4, 0xE4, 0xE4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.in));
    EXPECT_EQ(AsciiLowerChar(static_cast<wchar_t>(c.in)), static_cast<wchar_t>(c.lower));
    EXPECT_EQ(AsciiUpperChar(static_cast<wchar_t>(c.in)), static_cast<wchar_t>(c.upper));
    // Where char is signed, 0xC4 becomes negative here, so these rows also show that bytes above
    // 0x7F pass unchanged.
    EXPECT_EQ(AsciiLowerChar(static_cast<char>(c.in)), static_cast<char>(c.lower));
    EXPECT_EQ(AsciiUpperChar(static_cast<char>(c.in)), static_cast<char>(c.upper));
  }
}

TEST(AsciiCase, LowersWholeTextsInPlaceAndByCopy) {
  // '@' and '`' are 0x20 apart, just like 'A' and 'a', and so are '[' and '{'. A fold that sets
  // that bit without checking the letter range would fail here.
  wchar_t wide[] = L"CSRSS.EXE \u00C4Z@[`{";
  LowerAsciiInPlace(wide);
  EXPECT_STREQ(wide, L"csrss.exe \u00C4z@[`{");
  char narrow[] = "/SpLaSh\xC4";
  LowerAsciiInPlace(narrow);
  EXPECT_STREQ(narrow, "/splash\xC4");
  // Embedded nulls are text too for the copying form.
  EXPECT_EQ(LowerAscii(std::string("AB\0CD", 5)), std::string("ab\0cd", 5));
}

TEST(AsciiCase, SameTextIgnoresOnlyLetterCase) {
  const struct {
    const char *a, *b;
    bool same;
  } cases[] = {
      {"TWinControl", "twincontrol", true},
      {"", "", true},
      {"abc", "ab", false},
      {"\xC4", "\xE4", false},
      {"@", "`", false},
      {"[", "{", false},
      {"SYSTEMROOT", "SystemRoot", true},
      {"a_b", "A_B", true},
  };
  for (const auto& c : cases) EXPECT_EQ(SameTextAscii(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// '_' is 0x5F, between 'Z' (0x5A) and 'z' (0x7A): against "z" it sorts after under the upper fold
// and before under the lower one. The "\x80" row needs bytes compared as unsigned, and a text that
// only extends another sorts after it.
TEST(AsciiCase, FoldedCompareOrdersByTheChosenFold) {
  // The fold decides where '_' and '[' fall against letters; both orders are in use.
  const struct {
    const char *a, *b;
    int upperSign, lowerSign;
  } cases[] = {
      {"abc", "ABC", 0, 0}, {"_", "z", 1, -1},   {"[", "a", 1, -1}, {"ab", "abc", -1, -1},
      {"", "", 0, 0},       {"\x80", "z", 1, 1}, {"b", "A", 1, 1},  {"a\x01", "A", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(Sign(CompareAsciiFolded(c.a, c.b, AsciiUpperChar<char>)), c.upperSign);
    EXPECT_EQ(Sign(CompareAsciiFolded(c.a, c.b, AsciiLowerChar<char>)), c.lowerSign);
  }
}

// A drive root loses its backslash as well, so "C:\" becomes "C:", and a text of backslashes alone
// becomes empty. The leading pair of a share name stays.
TEST(FolderText, DropsEveryTrailingBackslashAndNothingElse) {
  const struct {
    const char *in, *out;
  } cases[] = {
      {"C:\\WINDOWS\\", "C:\\WINDOWS"},
      {"C:\\WINDOWS", "C:\\WINDOWS"},
      {"C:\\", "C:"},
      {"C:\\a\\\\", "C:\\a"},
      {"\\\\", ""},
      {"", ""},
      {"\\\\server\\share", "\\\\server\\share"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutTrailingBackslashes(c.in), c.out) << c.in;
}

}  // namespace
