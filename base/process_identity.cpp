/*
 * Reads a process's creation time through GetProcessTimes, discarding the other three times.
 */
#include "base/process_identity.h"

std::uint64_t ProcessCreationTime(HANDLE process) {
  FILETIME creation{}, exit{}, kernel{}, user{};
  return ::GetProcessTimes(process, &creation, &exit, &kernel, &user) ? FileTimeValue(creation) : 0;
}
