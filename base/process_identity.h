#pragma once
// What tells one process from a later one that got the same id: its creation
// time, read through a handle that carries a query right.

#include <windows.h>

#include <cstdint>

// PROCESS_QUERY_LIMITED_INFORMATION: Vista and later; Windows XP refuses a request for it.
inline constexpr DWORD kQueryLimitedInformation = 0x1000;

// A FILETIME as one 64-bit count of 100 ns steps.
inline std::uint64_t FileTimeValue(const FILETIME& time) {
  return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// The creation time of a process (FILETIME value); 0 when it cannot be read.
std::uint64_t ProcessCreationTime(HANDLE process);
