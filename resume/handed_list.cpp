#include "resume/handed_list.h"

#include "base/contract.h"
#include "base/fault_point.h"

namespace {

// Bytes waiting in the pipe; false when it has ended or failed.
bool WaitingBytes(HANDLE pipe, DWORD& waiting) {
  waiting = 0;
  return PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) != FALSE;
}

}  // namespace

std::optional<std::string> ReadHandedList(HANDLE input, DWORD waitMs) {
  // A console, a file or nothing at all: nobody hands a list that way.
  if (input == nullptr || input == INVALID_HANDLE_VALUE || GetFileType(input) != FILE_TYPE_PIPE)
    return std::nullopt;
  std::string text;
  const DWORD started = GetTickCount();
  for (;;) {
    DWORD waiting = 0;
    if (FaultAt("list-read") || !WaitingBytes(input, waiting)) return std::nullopt;
    if (waiting == 0) {
      // An anonymous pipe cannot be waited on; the list is a few hundred bytes
      // that come in one write.
      if (GetTickCount() - started >= waitMs) return std::nullopt;
      Sleep(1);
      continue;
    }
    char chunk[512];
    DWORD read = 0;
    const DWORD wanted = waiting < sizeof chunk ? waiting : static_cast<DWORD>(sizeof chunk);
    if (!ReadFile(input, chunk, wanted, &read, nullptr) || read == 0) return std::nullopt;
    for (DWORD i = 0; i < read; ++i) {
      // Whatever follows the mark is not QL's.
      if (chunk[i] == quellon::kListEnd) return text;
      if (text.size() + 1 >= quellon::kLongestHandedList) return std::nullopt;
      text += chunk[i];
    }
  }
}
