#include "resume/pid_list.h"

#include <limits>

#include "base/contract.h"

std::int32_t DecimalOrDefault(std::string_view text, std::int32_t fallback) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return fallback;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return fallback;
    value = value * 10 + (c - '0');
    // One past the largest magnitude is enough to tell an overflow.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return fallback;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return fallback;
  return static_cast<std::int32_t>(value);
}

namespace {

// Plain decimal digits, at most 5 of them, up to `largest`; none otherwise.
std::optional<int> SmallDecimal(std::string_view text, int largest) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > largest) return std::nullopt;
  return value;
}

// A share as QL writes it: 0..kShareScale; anything else is unknown.
std::optional<int> ShareOf(std::string_view text) { return SmallDecimal(text, quellon::kShareScale); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// True for well-formed UTF-8: no stray or missing continuation byte, no
// overlong form, no surrogate, nothing above U+10FFFF.
bool IsWellFormedUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    std::uint32_t code = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, code = lead & 0x07u;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, code = lead & 0x0Fu;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, code = lead & 0x1Fu;
    } else if (lead >= 0x80) {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
      return false;
    i += length;
  }
  return true;
}

// A title as QL writes it; none when an escape is damaged, a byte should have
// been escaped, or the bytes are no UTF-8. One line in the table: control
// characters become blanks.
std::optional<std::string> TitleOf(std::string_view text) {
  std::string title;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == static_cast<unsigned char>(quellon::kTitleEscape)) {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexDigit(text[i + 1]);
      const int low = HexDigit(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      title += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (quellon::IsPlainTitleByte(c)) {
      title += static_cast<char>(c);
    } else {
      return std::nullopt;
    }
  }
  if (!IsWellFormedUtf8(title)) return std::nullopt;
  for (char& c : title)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return title;
}

// Takes one window field into `window`; a damaged or unknown one changes nothing.
void TakeWindowField(std::string_view field, std::optional<TWindowFacts>& window) {
  if (field.empty()) return;
  const char tag = field.front();
  field.remove_prefix(1);
  TWindowFacts facts = window.value_or(TWindowFacts{});
  if (tag == quellon::kTitleField) {
    auto title = TitleOf(field);
    if (!title) return;
    facts.title = std::move(*title);
  } else if (tag == quellon::kMoreWindowsField) {
    auto more = SmallDecimal(field, 99999);
    if (!more) return;
    facts.moreWindows = *more;
  } else if (tag == quellon::kNotRespondingField && field.empty()) {
    facts.notResponding = true;
  } else {
    return;
  }
  window = std::move(facts);
}

TActivationItem ItemOf(std::string_view item) {
  auto separator = item.find(quellon::kShareSeparator);
  TActivationItem process;
  process.pid = DecimalOrDefault(item.substr(0, separator), 0);
  // Figures belong to a readable id only.
  if (separator == std::string_view::npos || process.pid == 0) return process;
  // The first field is the share unless it names itself as a window field.
  bool first = true;
  while (separator != std::string_view::npos) {
    item.remove_prefix(separator + 1);
    separator = item.find(quellon::kFieldSeparator);
    const std::string_view field = item.substr(0, separator);
    const bool named = !field.empty() && !(field.front() >= '0' && field.front() <= '9');
    if (first && !named)
      process.share = ShareOf(field);
    else
      TakeWindowField(field, process.window);
    first = false;
  }
  return process;
}

}  // namespace

std::vector<TActivationItem> ParseProcessList(std::string_view argument) {
  std::vector<TActivationItem> processes;
  if (!argument.empty() && argument.front() == quellon::kListPrefix) argument.remove_prefix(1);
  if (argument.empty()) return processes;
  for (;;) {
    const auto separator = argument.find(quellon::kItemSeparator);
    processes.push_back(ItemOf(argument.substr(0, separator)));
    if (separator == std::string_view::npos) break;
    argument.remove_prefix(separator + 1);
  }
  return processes;
}

std::vector<std::int32_t> ParsePidList(std::string_view argument) {
  return IdsOf(ParseProcessList(argument));
}

std::vector<std::int32_t> IdsOf(const std::vector<TActivationItem>& items) {
  std::vector<std::int32_t> pids;
  for (const auto& item : items) pids.push_back(item.pid);
  return pids;
}

std::vector<TActivationItem> ItemsOf(const std::vector<std::int32_t>& pids) {
  std::vector<TActivationItem> items;
  for (std::int32_t pid : pids) items.push_back({pid, std::nullopt});
  return items;
}
