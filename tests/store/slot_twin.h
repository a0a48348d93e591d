#pragma once
// Finds a text that lands in the same pool slot as a given one, to force the
// slot take-over that the string pool does not chain.

#include <string>

#include "store/mok_crc64.h"
#include "store/mok_fast_strings.h"

inline std::uint32_t SlotOf(const std::string& text) { return TextHash(text) & TMokFastStrings::SlotMask; }

// A text other than `text` with the same slot (about 2^18 tries on average).
inline std::string SlotTwin(const std::string& text) {
  const std::uint32_t slot = SlotOf(text);
  for (unsigned n = 0;; ++n) {
    std::string candidate = "twin" + std::to_string(n);
    if (candidate != text && SlotOf(candidate) == slot) return candidate;
  }
}
