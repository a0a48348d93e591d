#pragma once
// The two things resume does to a listed process: end it or wake it.

#include <cstdint>

// TerminateProcess with exit code 0; true when it succeeded (nothing waits for the end).
bool TerminateListed(std::uint32_t pid);
// Ten NtResumeProcess calls, not one: a process may have been suspended more than
// once. True when at least one call succeeded.
bool ResumeListed(std::uint32_t pid);
