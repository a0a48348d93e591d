/*
 * Appends or copies text into fixed wide buffers through one shared loop, which starts at the
 * buffer's present terminator and writes a new one whether or not the text fitted.
 */
#include "ql/text_buffer.h"

#include <cwchar>

namespace ql {

namespace {

wchar_t Widened(wchar_t c) { return c; }
// Goes through unsigned char so that a byte above 127 is not sign-extended: 0xE9 becomes 0x00E9,
// not 0xFFE9.
wchar_t Widened(char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); }

template <typename Char>
bool AppendChars(wchar_t* buffer, std::size_t capacity, const Char* text) {
  if (capacity == 0) return false;
  std::size_t length = std::wcslen(buffer);
  while (*text != Char{}) {
    // Holds one place back for the terminator: with capacity 4 and length 3, 3 + 1 >= 4 stops
    // here.
    if (length + 1 >= capacity) {
      buffer[length] = L'\0';
      return false;
    }
    buffer[length++] = Widened(*text++);
  }
  buffer[length] = L'\0';
  return true;
}

}  // namespace

bool AppendText(wchar_t* buffer, std::size_t capacity, const wchar_t* text) {
  return AppendChars(buffer, capacity, text);
}

bool AppendAsciiText(wchar_t* buffer, std::size_t capacity, const char* text) {
  return AppendChars(buffer, capacity, text);
}

bool CopyText(wchar_t* buffer, std::size_t capacity, const wchar_t* text) {
  if (capacity == 0) return false;
  buffer[0] = L'\0';
  return AppendText(buffer, capacity, text);
}

}  // namespace ql
