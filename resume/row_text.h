#pragma once
// Display texts of the suspended-process table. Numbers are stored in the
// records as fixed-width upper-case hexadecimal (so the list sorts them as
// text) and become these texts only when a row is drawn.

#include <cstdint>
#include <string>
#include <string_view>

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

// The value of a hexadecimal text (either letter case, at most 16 digits); 0 when
// the text is empty or not hexadecimal.
std::uint64_t HexOrZero(std::string_view text);
