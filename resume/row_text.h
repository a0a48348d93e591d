#pragma once
// Texts of the suspended-process table: what a column shows, and the
// fixed-width upper-case hexadecimal sort keys of the numeric columns.

#include <cstdint>
#include <optional>
#include <string>

#include "resume/window_facts.h"

// Decimal text of `n`, "0"-padded on the left to at least `width` characters.
std::string IntToStrPadded(std::int64_t n, int width);

// "Running" (0), "Suspended" (1), "Terminated" (2), "Unknown" for any other code.
std::string ProcessStateText(std::uint8_t code);

// "hh:mm:ss" of a CPU time in seconds; hours are taken modulo 24 (days are not shown).
std::string CpuTimeText(std::uint64_t seconds);

// Plain decimal kibibytes followed by " K", e.g. "10496 K".
std::string KiloText(std::uint64_t kibibytes);

// Upper-case hexadecimal of `value`, "0"-padded to at least `width` digits.
std::string UpperHex(std::uint64_t value, int width);

// A share of all processors (hundredths of a percent) in whole percent, rounded half up.
int WholePercent(int share);

// The share in whole percent: "97 %", "0 %"; "" when no figure came.
std::string ShareText(std::optional<int> share);

// The share as the store keeps it for sorting: 4 upper-case hexadecimal digits
// (kShareScale fits), "" when no figure came, so such rows sort below "0 %".
std::string ShareSortKey(std::optional<int> share);

// Decimal text with "," between groups of three digits: 5120 gives "5,120".
std::string GroupedDecimal(std::uint64_t value);

// The window's title, " (Not Responding)" as Windows writes it on a window that
// stopped answering, and " (+N)" for N more windows; "" for no window.
std::string WindowText(const std::optional<TWindowFacts>& window);
