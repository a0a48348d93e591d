#pragma once
// The list of processes that QL hands over as the first argument: "/" followed
// by items joined by ";", an item being a decimal id optionally followed by ":"
// and the process's share of all processors during QL's sample (base/contract.h).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// One item of the list: a process id and, when QL measured it, its share of all
// processors in hundredths of a percent (0 to kShareScale).
struct TActivationItem {
  std::int32_t pid = 0;
  std::optional<int> share;

  bool operator==(const TActivationItem&) const = default;
};

// Items in argument order; duplicates stay, an id that is not a decimal number
// (an empty one included) gives 0. A share that is not a decimal number within
// 0..kShareScale is unknown, the id kept. One leading "/" is dropped; "" or "/"
// gives the empty list. A trailing ";" adds a final 0.
std::vector<TActivationItem> ParseProcessList(std::string_view argument);

// The ids of ParseProcessList, shares dropped.
std::vector<std::int32_t> ParsePidList(std::string_view argument);

// The ids of the items, in order.
std::vector<std::int32_t> IdsOf(const std::vector<TActivationItem>& items);
// Items of plain ids, without figures.
std::vector<TActivationItem> ItemsOf(const std::vector<std::int32_t>& pids);

// A decimal integer with an optional sign that fits 32 bits; `fallback` otherwise.
std::int32_t DecimalOrDefault(std::string_view text, std::int32_t fallback);
