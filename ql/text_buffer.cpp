#include "ql/text_buffer.h"

#include <cwchar>

namespace ql {

bool AppendText(wchar_t* buffer, std::size_t capacity, const wchar_t* text) {
  if (capacity == 0) return false;
  std::size_t length = std::wcslen(buffer);
  while (*text != L'\0') {
    if (length + 1 >= capacity) {
      buffer[length] = L'\0';
      return false;
    }
    buffer[length++] = *text++;
  }
  buffer[length] = L'\0';
  return true;
}

bool CopyText(wchar_t* buffer, std::size_t capacity, const wchar_t* text) {
  if (capacity == 0) return false;
  buffer[0] = L'\0';
  return AppendText(buffer, capacity, text);
}

}  // namespace ql
