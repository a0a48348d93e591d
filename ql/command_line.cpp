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

// The longest item: a 10-digit id, ":" and a 5-digit share, with its separator.
constexpr std::size_t kLongestItem = 1 + 10 + 1 + 5;

bool HasShare(int share) { return share >= 0 && share <= quellon::kShareScale; }

// Writes the item (without separator) into text, which has room for kLongestItem; returns its length.
std::size_t FormatItem(DWORD processId, int share, wchar_t* text) {
  std::size_t length = FormatProcessId(processId, text);
  if (!HasShare(share)) return length;
  text[length++] = quellon::kShareSeparator;
  return length + FormatProcessId(static_cast<DWORD>(share), text + length);
}

std::size_t AddedLength(bool first, DWORD processId, int share) {
  wchar_t item[kLongestItem + 1];
  return (first ? 0 : 1) + FormatItem(processId, share, item);
}

}  // namespace

bool ActivationCommandLine::Reserve(std::size_t processes) {
  if (processes > kCreateProcessLimit) processes = kCreateProcessLimit;
  if (!listed_.Reserve(processes)) return false;
  if (InFixedBuffer() && length_ + processes * kLongestItem + 1 > MAX_PATH) {
    if (!large_.Reserve(kCreateProcessLimit)) return false;
    std::wmemcpy(large_.Data(), fixed_, length_ + 1);
  }
  return true;
}

bool ActivationCommandLine::PrepareFor(DWORD processId, int share) {
  std::size_t needed = length_ + AddedLength(listed_.Empty(), processId, share) + 1;
  if (needed > kCreateProcessLimit) return false;
  if (InFixedBuffer() && needed > MAX_PATH) {
    if (!large_.Reserve(kCreateProcessLimit)) return false;
    std::wmemcpy(large_.Data(), fixed_, length_ + 1);
  }
  return listed_.Size() < listed_.Capacity() || listed_.Reserve(listed_.Capacity() * 2 + 16);
}

bool ActivationCommandLine::Append(DWORD processId, int share) {
  std::size_t added = AddedLength(listed_.Empty(), processId, share);
  std::size_t capacity = InFixedBuffer() ? MAX_PATH : kCreateProcessLimit;
  if (length_ + added + 1 > capacity || listed_.Size() == listed_.Capacity()) return false;
  wchar_t* text = Text();
  if (!listed_.Empty()) text[length_++] = quellon::kItemSeparator;
  length_ += FormatItem(processId, share, text + length_);
  text[length_] = L'\0';
  listed_.Push(processId);
  return true;
}

}  // namespace ql
