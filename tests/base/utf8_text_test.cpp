// Conversions between UTF-8 and UTF-16 (resume's texts meet the wide entry points).
#include "base/utf8_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

TEST(Utf8Text, ConvertsBothWaysWhateverTheCodePage) {
  const struct {
    std::string narrow;
    std::wstring wide;
  } cases[] = {
      {"", L""},
      {"C:\\Program Files\\Quellon", L"C:\\Program Files\\Quellon"},
      // Characters outside code page 1252: Cyrillic, Greek, CJK and the Polish L with stroke.
      {"C:\\Users\\\xC5\x81ukasz\\\xD0\x9F\xD1\x80\xD0\xB8\xCE\xB1\xCE\xB2\xE4\xB8\xAD.exe",
       L"C:\\Users\\\u0141ukasz\\\u041F\u0440\u0438\u03B1\u03B2\u4E2D.exe"},
      // Outside the basic plane: a surrogate pair.
      {"\xF0\xA0\x80\x80", L"\xD840\xDC00"},
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WidenUtf8(c.narrow), c.wide) << c.narrow;
    EXPECT_EQ(NarrowToUtf8(c.wide), c.narrow) << c.narrow;
  }
}

TEST(Utf8Text, AMalformedSequenceNeverTakesItsNeighbours) {
  // A lone continuation byte and a cut-off lead byte: each becomes U+FFFD
  // (Vista and later; Wine does the same), the letters around them stay.
  EXPECT_EQ(WidenUtf8("a\x80z"), L"a\uFFFDz");
  EXPECT_EQ(WidenUtf8("a\xE4\xB8"), L"a\uFFFD");
}

}  // namespace
