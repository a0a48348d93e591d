#pragma once
// Case-blind ASCII text for both programs: QL compares UTF-16 names, resume its
// 8-bit text of the system code page. Only the letters A..Z and a..z change
// case; every other character, multi-byte or not, compares by its value.

#include <cstddef>
#include <string>
#include <string_view>

// `c` with A..Z lowered; every other character unchanged.
template <typename Char>
constexpr Char AsciiLowerChar(Char c) {
  return (c >= Char('A') && c <= Char('Z')) ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

// `c` with a..z raised; every other character unchanged.
template <typename Char>
constexpr Char AsciiUpperChar(Char c) {
  return (c >= Char('a') && c <= Char('z')) ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

// Lowers A..Z of a null-terminated text where it stands (QL's fixed buffers).
template <typename Char>
void LowerAsciiInPlace(Char* text) {
  for (; *text != Char('\0'); ++text) *text = AsciiLowerChar(*text);
}

// `text` with A..Z lowered.
inline std::string LowerAscii(std::string text) {
  for (char& c : text) c = AsciiLowerChar(c);
  return text;
}

// Equal after lowering A..Z on both sides.
inline bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i])) return false;
  return true;
}

// Orders two texts byte by byte as unsigned values after `fold` (AsciiUpperChar
// or AsciiLowerChar: the choice decides where "_" and "[" fall against letters);
// a text that is a prefix of the other is the smaller. Negative, 0 or positive.
template <typename Fold>
int CompareAsciiFolded(std::string_view a, std::string_view b, Fold fold) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const int difference = static_cast<unsigned char>(fold(a[i])) - static_cast<unsigned char>(fold(b[i]));
    if (difference != 0) return difference;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
