#pragma once
// The list of process numbers that QL hands over as the first argument:
// "/" followed by decimal ids joined by ";".

#include <cstdint>
#include <string_view>
#include <vector>

// Ids in argument order; duplicates stay, an item that is not a decimal number
// (an empty one included) gives 0. One leading "/" is dropped; "" or "/" gives
// the empty list. A trailing ";" adds a final 0.
std::vector<std::int32_t> ParsePidList(std::string_view argument);

// A decimal integer with an optional sign that fits 32 bits; `fallback` otherwise.
std::int32_t DecimalOrDefault(std::string_view text, std::int32_t fallback);
