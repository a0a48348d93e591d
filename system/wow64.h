#pragma once
// Whether this process runs under WOW64.

#include <stdexcept>

// Raised by RunsUnderWow64 when IsWow64Process fails; message "IsWow64: bad process handle".
class EIsWow64Error : public std::runtime_error {
 public:
  EIsWow64Error() : std::runtime_error("IsWow64: bad process handle") {}
};
// True when this process runs under WOW64; false without IsWow64Process; throws EIsWow64Error.
bool RunsUnderWow64();
