/*
 * Sets resume's start time in the process system: the largest 64-bit value, or the current
 * FILETIME joined into one number.
 */
#include "resume_start.h"

#include <windows.h>

#include <cstdint>
#include <limits>

#include "resume/process_system.h"

void EveryProcessCountsAsListed() {
  Win32ProcessSystem().SetStartedAt(std::numeric_limits<std::uint64_t>::max());
}

void ResumeStartsNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  Win32ProcessSystem().SetStartedAt((std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime);
}
