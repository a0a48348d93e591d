#include "ql/command_line.h"

#include <cwchar>

namespace ql {

std::size_t FormatProcessId(DWORD value, wchar_t* digits) {
  wchar_t reversed[10];
  std::size_t count = 0;
  do {
    reversed[count++] = static_cast<wchar_t>(L'0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (std::size_t i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
  digits[count] = L'\0';
  return count;
}

ActivationCommandLine::ActivationCommandLine() {
  std::wcscpy(fixed_, kCommandLinePrefix);
  length_ = std::wcslen(kCommandLinePrefix);
  // Enough room for a busy machine's sweep without growing while processes are suspended.
  listed_.Reserve(512);
}

namespace {
std::size_t AddedLength(bool first, DWORD processId) {
  wchar_t digits[11];
  return (first ? 0 : 1) + FormatProcessId(processId, digits);
}
}  // namespace

bool ActivationCommandLine::PrepareFor(DWORD processId) {
  std::size_t needed = length_ + AddedLength(listed_.Empty(), processId) + 1;
  if (needed > kCreateProcessLimit) return false;
  if (InFixedBuffer() && needed > MAX_PATH) {
    if (!large_.Reserve(kCreateProcessLimit)) return false;
    std::wmemcpy(large_.Data(), fixed_, length_ + 1);
  }
  return listed_.Size() < listed_.Capacity() || listed_.Reserve(listed_.Capacity() * 2 + 16);
}

bool ActivationCommandLine::Append(DWORD processId) {
  std::size_t added = AddedLength(listed_.Empty(), processId);
  std::size_t capacity = InFixedBuffer() ? MAX_PATH : kCreateProcessLimit;
  if (length_ + added + 1 > capacity || listed_.Size() == listed_.Capacity()) return false;
  wchar_t* text = Text();
  if (!listed_.Empty()) text[length_++] = L';';
  length_ += FormatProcessId(processId, text + length_);
  listed_.Push(processId);
  return true;
}

}  // namespace ql
