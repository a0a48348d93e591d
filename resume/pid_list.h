#pragma once
// The list of processes that QL hands over as the first argument: "/" followed
// by items joined by ";", an item being a decimal id optionally followed by ":"
// and the process's share of all processors during QL's sample, then the
// fields of what QL saw of its windows (base/contract.h).

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "resume/window_facts.h"

// One item of the list: a process id and, when QL measured it, its share of all
// processors in hundredths of a percent (0 to kShareScale) and its window.
struct TActivationItem {
  TActivationItem() = default;
  TActivationItem(std::int32_t id, std::optional<int> figure = std::nullopt,
                  std::optional<TWindowFacts> shown = std::nullopt)
      : pid(id), share(figure), window(std::move(shown)) {}

  std::int32_t pid = 0;
  std::optional<int> share;
  // None when QL listed no window field for the process.
  std::optional<TWindowFacts> window;

  bool operator==(const TActivationItem&) const = default;
};

// Items in argument order; duplicates stay, an id that is not a decimal number
// (an empty one included) gives 0. A share that is not a decimal number within
// 0..kShareScale is unknown, the id kept. One leading "/" is dropped; "" or "/"
// gives the empty list. A trailing ";" adds a final 0. Only the first field
// after the id can be the share; a window field that is damaged or unknown is
// ignored, the others stand.
std::vector<TActivationItem> ParseProcessList(std::string_view argument);

// The ids of ParseProcessList, shares dropped.
std::vector<std::int32_t> ParsePidList(std::string_view argument);

// The ids of the items, in order.
std::vector<std::int32_t> IdsOf(const std::vector<TActivationItem>& items);
// Items of plain ids, without figures.
std::vector<TActivationItem> ItemsOf(const std::vector<std::int32_t>& pids);

// A decimal integer with an optional sign that fits 32 bits; `fallback` otherwise.
std::int32_t DecimalOrDefault(std::string_view text, std::int32_t fallback);
