#include "resume/pid_list.h"

#include <limits>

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

std::vector<std::int32_t> ParsePidList(std::string_view argument) {
  std::vector<std::int32_t> pids;
  if (!argument.empty() && argument.front() == '/') argument.remove_prefix(1);
  if (argument.empty()) return pids;
  for (;;) {
    const auto separator = argument.find(';');
    pids.push_back(DecimalOrDefault(argument.substr(0, separator), 0));
    if (separator == std::string_view::npos) break;
    argument.remove_prefix(separator + 1);
  }
  return pids;
}
