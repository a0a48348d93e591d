/*
 * Sends the list as single bytes ended by kListEnd; Open comes first, and Hand works once per
 * opening because it closes the write end whatever the outcome.
 */
#include "ql/list_pipe.h"

#include "base/contract.h"
#include "base/fault_point.h"

namespace ql {

bool ListPipe::Open() {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  // No security attributes: neither end is inheritable.
  if (FaultAt("list-pipe") || !::CreatePipe(&read, &write, nullptr, quellon::kLongestHandedList)) return false;
  read_.Reset(read);
  write_.Reset(write);
  return true;
}

bool ListPipe::Write(const char* bytes, DWORD count) {
  // WriteFile may take only part; zero bytes written counts as failure, or this could loop
  // forever.
  while (count > 0) {
    DWORD written = 0;
    if (FaultAt("list-write") || !::WriteFile(write_.Get(), bytes, count, &written, nullptr) || written == 0)
      return false;
    bytes += written;
    count -= written;
  }
  return true;
}

bool ListPipe::Hand(const wchar_t* list, std::size_t length) {
  bool whole = static_cast<bool>(write_) && length + 1 <= quellon::kLongestHandedList;
  // In pieces from the stack: nothing is allocated while the sweep holds the machine.
  char piece[512];
  DWORD filled = 0;
  // One step past the text adds the end mark: 600 characters go out as 512 and 89 bytes.
  for (std::size_t i = 0; whole && i <= length; ++i) {
    const wchar_t c = i < length ? list[i] : static_cast<wchar_t>(quellon::kListEnd);
    if (c == L'\0' || c > 0x7F || (i < length && c == static_cast<wchar_t>(quellon::kListEnd))) {
      whole = false;
      break;
    }
    piece[filled++] = static_cast<char>(c);
    if (filled == sizeof piece || i == length) {
      whole = Write(piece, filled);
      filled = 0;
    }
  }
  // After a failure, pieces already sent stay in the pipe without an end mark.
  write_.Reset();
  return whole;
}

}  // namespace ql
