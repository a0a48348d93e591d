/*
 * Turns measured values into the texts the table shows and into sort keys. The displayed share is
 * rounded by WholePercent, while its key keeps the exact figure, so rows that show the same
 * percentage can still be told apart when sorted.
 */
#include "resume/row_text.h"

#include <cstdio>

std::string IntToStrPadded(std::int64_t n, int width) {
  std::string text = std::to_string(n);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::string ProcessStateText(std::uint8_t code) {
  switch (code) {
    case 0:
      return "Running";
    case 1:
      return "Suspended";
    case 2:
      return "Terminated";
    default:
      return "Unknown";
  }
}

std::string CpuTimeText(std::uint64_t seconds) {
  const std::uint64_t minutes = seconds / 60;
  // 90061 seconds are 1501 minutes or 25 hours, which gives "01:01:01".
  const auto hours = static_cast<std::int64_t>((minutes / 60) % 24);
  return IntToStrPadded(hours, 2) + ":" + IntToStrPadded(static_cast<std::int64_t>(minutes % 60), 2) + ":" +
         IntToStrPadded(static_cast<std::int64_t>(seconds % 60), 2);
}

std::string KiloText(std::uint64_t kibibytes) { return std::to_string(kibibytes) + " K"; }

std::string UpperHex(std::uint64_t value, int width) {
  // Room for the 16 digits of the largest 64-bit value and the terminating zero.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%llX", static_cast<unsigned long long>(value));
  std::string text = digits;
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

// 9649 gives 96 and 9650 gives 97.
int WholePercent(int share) { return (share + 50) / 100; }

std::string ShareText(std::optional<int> share) {
  if (!share) return {};
  return std::to_string(WholePercent(*share)) + " %";
}

std::string ShareSortKey(std::optional<int> share) {
  // The padding makes text order follow numeric order: 500 becomes "01F4" and sorts below 4096,
  // "1000", which a bare "1F4" would not.
  return share ? UpperHex(static_cast<std::uint64_t>(*share), 4) : "";
}

std::string GroupedDecimal(std::uint64_t value) {
  std::string digits = std::to_string(value);
  // Going from right to left keeps the remaining positions valid after each insertion: 1234567
  // gets commas at 4 and then 1. Stopping at 0 avoids a leading comma, and the signed type lets
  // the position drop below zero.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), 1, ',');
  return digits;
}

std::string WindowText(const std::optional<TWindowFacts>& window) {
  if (!window) return {};
  std::string text = window->title;
  if (window->notResponding) text += text.empty() ? "(Not Responding)" : " (Not Responding)";
  if (window->moreWindows > 0)
    text += (text.empty() ? "(+" : " (+") + std::to_string(window->moreWindows) + ")";
  return text;
}
