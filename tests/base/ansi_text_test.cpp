// Conversions between the system code page and UTF-16 (resume's texts meet the wide entry points).
#include "base/ansi_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

TEST(AnsiText, ConvertsBothWaysInTheSystemCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "the cases assume code page 1252, this system has " << GetACP();
  const struct {
    std::string narrow;
    std::wstring wide;
  } cases[] = {
      {"", L""},
      {"C:\\Program Files\\Quellon", L"C:\\Program Files\\Quellon"},
      {"\xC4rger \x80", L"\u00C4rger \u20AC"},
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WidenAnsi(c.narrow), c.wide) << c.narrow;
    EXPECT_EQ(NarrowToAnsi(c.wide), c.narrow) << c.narrow;
  }
  // A character the code page lacks becomes '?'.
  EXPECT_EQ(NarrowToAnsi(L"x\u4E2Dy"), "x?y");
}

}  // namespace
