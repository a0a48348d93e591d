/*
 * Builds the command line that lists suspended processes, in two steps: PrepareFor measures an
 * item and makes room, then Append writes it without allocating. Measuring and writing run through
 * the same formatting functions, where a null text pointer means count only, so both lengths
 * agree. The text stays in the fixed buffer until large_ gets a capacity; from then on Text()
 * points to the larger one. The id list grows alongside the text, and its being empty tells that
 * the next item needs no separator.
 */
#include "ql/command_line.h"

#include <cwchar>

namespace ql {

std::size_t FormatProcessId(DWORD value, wchar_t* digits) {
  // Ten digits are enough for the largest DWORD, 4294967295.
  wchar_t reversed[10];
  std::size_t count = 0;
  // The body runs once even for 0, which gives "0" and not an empty text.
  do {
    reversed[count++] = static_cast<wchar_t>(L'0' + value % 10);
    value /= 10;
  } while (value != 0);
  // The digits came out lowest first: 1234 was stored as 4, 3, 2, 1.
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

// The longest item without window fields: a 10-digit id, ":" and a 5-digit
// share, with its separator.
constexpr std::size_t kLongestItem = 1 + 10 + 1 + 5;

// 0 is a measured share and is written; only values outside the range leave the id alone.
bool HasShare(int share) { return share >= 0 && share <= quellon::kShareScale; }

// Puts one character at text[length] unless only counting; returns the new length.
std::size_t Put(wchar_t* text, std::size_t length, wchar_t c) {
  if (text) text[length] = c;
  return length + 1;
}

std::size_t PutTitleByte(wchar_t* text, std::size_t length, unsigned char byte) {
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  if (quellon::IsPlainTitleByte(byte)) return Put(text, length, static_cast<wchar_t>(byte));
  // An escaped byte takes three characters: the escape, then the high and the low hex digit.
  length = Put(text, length, static_cast<wchar_t>(quellon::kTitleEscape));
  length = Put(text, length, kHex[byte >> 4]);
  return Put(text, length, kHex[byte & 0x0F]);
}

// The title's UTF-8 bytes, escaped where they are not plain.
std::size_t PutTitle(wchar_t* text, std::size_t length, const wchar_t* title, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    unsigned long code = title[i];
    // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600. The check of i + 1 keeps a high half at the end from reading past the title.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && title[i + 1] >= 0xDC00 &&
        title[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<unsigned long>(title[i + 1]) - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    unsigned char bytes[4];
    std::size_t n = 0;
    // UTF-8 by size of the code point: 0xE9 falls in the second branch and becomes C3 A9.
    if (code < 0x80) {
      bytes[n++] = static_cast<unsigned char>(code);
    } else if (code < 0x800) {
      bytes[n++] = static_cast<unsigned char>(0xC0 | (code >> 6));
      bytes[n++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      bytes[n++] = static_cast<unsigned char>(0xE0 | (code >> 12));
      bytes[n++] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
      bytes[n++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else {
      bytes[n++] = static_cast<unsigned char>(0xF0 | (code >> 18));
      bytes[n++] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
      bytes[n++] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
      bytes[n++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    }
    for (std::size_t k = 0; k < n; ++k) length = PutTitleByte(text, length, bytes[k]);
  }
  return length;
}

// Writes the item (without separator) into text (null: only counts); the
// window's fields when it is given. Returns its length.
std::size_t FormatItem(DWORD processId, int share, const ProcessWindow* window, wchar_t* text) {
  wchar_t digits[11];
  std::size_t length = 0;
  const std::size_t idLength = FormatProcessId(processId, digits);
  for (std::size_t i = 0; i < idLength; ++i) length = Put(text, length, digits[i]);
  if (HasShare(share)) {
    length = Put(text, length, quellon::kShareSeparator);
    const std::size_t shareLength = FormatProcessId(static_cast<DWORD>(share), digits);
    for (std::size_t i = 0; i < shareLength; ++i) length = Put(text, length, digits[i]);
  }
  // While counting, null must be passed on as null; with length added it would look like a buffer
  // to write to.
  if (window) length += FormatWindowFields(*window, text ? text + length : nullptr);
  return length;
}

std::size_t AddedLength(bool first, DWORD processId, int share, const ProcessWindow* window) {
  return (first ? 0 : 1) + FormatItem(processId, share, window, nullptr);
}

}  // namespace

std::size_t FormatWindowFields(const ProcessWindow& window, wchar_t* text) {
  std::size_t length = Put(text, 0, quellon::kFieldSeparator);
  length = Put(text, length, quellon::kTitleField);
  length = PutTitle(text, length, window.title, window.titleLength);
  if (window.moreWindows != 0) {
    wchar_t digits[11];
    length = Put(text, length, quellon::kFieldSeparator);
    length = Put(text, length, quellon::kMoreWindowsField);
    const std::size_t count = FormatProcessId(window.moreWindows, digits);
    for (std::size_t i = 0; i < count; ++i) length = Put(text, length, digits[i]);
  }
  if (window.notResponding) {
    length = Put(text, length, quellon::kFieldSeparator);
    length = Put(text, length, quellon::kNotRespondingField);
  }
  return length;
}

bool ActivationCommandLine::Reserve(std::size_t processes) {
  // An item takes at least one character, so no more than this could ever be listed; the cap also
  // keeps the product below small.
  if (processes > kCreateProcessLimit) processes = kCreateProcessLimit;
  if (!listed_.Reserve(processes)) return false;
  // Reckons with the longest items: after the 12-character prefix, 14 processes need 12 + 14 * 17
  // + 1 = 251 characters and stay in the fixed buffer, while 15 need 268 and move.
  if (InFixedBuffer() && length_ + processes * kLongestItem + 1 > MAX_PATH) {
    if (!large_.Reserve(kCreateProcessLimit)) return false;
    // Text() has pointed to the larger buffer since Reserve succeeded, so the text so far must
    // follow at once, with its terminating null.
    std::wmemcpy(large_.Data(), fixed_, length_ + 1);
  }
  return true;
}

bool ActivationCommandLine::PrepareFor(DWORD processId, int share, const ProcessWindow* window) {
  // The last 1 is for the terminating null.
  std::size_t needed = length_ + AddedLength(listed_.Empty(), processId, share, window) + 1;
  // Without its window the item still goes: every suspended process is listed.
  if (window && needed > kCreateProcessLimit)
    needed = length_ + AddedLength(listed_.Empty(), processId, share, nullptr) + 1;
  if (needed > kCreateProcessLimit) return false;
  if (InFixedBuffer() && needed > MAX_PATH) {
    if (!large_.Reserve(kCreateProcessLimit)) return false;
    std::wmemcpy(large_.Data(), fixed_, length_ + 1);
  }
  // The added 16 makes the growth work from a capacity of 0 too.
  return listed_.Size() < listed_.Capacity() || listed_.Reserve(listed_.Capacity() * 2 + 16);
}

bool ActivationCommandLine::Append(DWORD processId, int share, const ProcessWindow* window) {
  const std::size_t capacity = InFixedBuffer() ? MAX_PATH : kCreateProcessLimit;
  std::size_t added = AddedLength(listed_.Empty(), processId, share, window);
  // Drops the window as PrepareFor does, so an item that got room only without its fields is still
  // listed.
  if (window && length_ + added + 1 > capacity) {
    window = nullptr;
    added = AddedLength(listed_.Empty(), processId, share, nullptr);
  }
  // Checked before the first write, so a refusal leaves text and list as they were.
  if (length_ + added + 1 > capacity || listed_.Size() == listed_.Capacity()) return false;
  wchar_t* text = Text();
  if (!listed_.Empty()) text[length_++] = quellon::kItemSeparator;
  length_ += FormatItem(processId, share, window, text + length_);
  text[length_] = L'\0';
  // Pushed last: until here an empty list still marks the first item, which gets no separator.
  listed_.Push(processId);
  return true;
}

}  // namespace ql
