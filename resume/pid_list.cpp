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

// A share as QL writes it: plain decimal digits, 0..kShareScale; anything else is unknown.
std::optional<int> ShareOf(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > quellon::kShareScale) return std::nullopt;
  return value;
}

TActivationItem ItemOf(std::string_view item) {
  const auto separator = item.find(quellon::kShareSeparator);
  TActivationItem process;
  process.pid = DecimalOrDefault(item.substr(0, separator), 0);
  // A figure belongs to a readable id only.
  if (separator != std::string_view::npos && process.pid != 0)
    process.share = ShareOf(item.substr(separator + 1));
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
