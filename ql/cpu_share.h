// A process's share of all processors during QL's sample before the sweep,
// from its CPU times in the two readings. Platform-free, so the host build
// tests it too.
#pragma once

#include <cstdint>

#include "base/contract.h"

namespace ql {

// No figure: the process is not in the second reading (it ended during the sample).
inline constexpr int kNoShare = -1;

// One process as a reading shows it; times in 100 ns units.
struct CpuReading {
  bool present = false;          // the reading has the process
  std::uint64_t creationTime = 0;  // FILETIME value: with the id, tells one process from a later one
  std::uint64_t cpuTime = 0;       // kernel and user time so far
};

// The sample as a whole.
struct CpuSampleSpan {
  std::uint64_t length = 0;         // 100 ns units between the two readings
  std::uint64_t secondWallTime = 0;  // FILETIME value when the second reading was taken
  unsigned processors = 1;
};

// The share in hundredths of a percent of all processors (0 to quellon::kShareScale),
// or kNoShare when the second reading lacks the process. A process that was in
// both readings is measured over the sample; one that appeared during it (absent
// from the first reading, or there with another creation time, so an earlier
// process with the same id) over its own life up to the second reading, which is
// never longer than the sample. A zero-length sample gives 0; CPU times that did
// not grow give 0; more than all processors' time is capped at the whole.
inline int CpuShare(const CpuReading& first, const CpuReading& second, const CpuSampleSpan& span) {
  if (!second.present) return kNoShare;
  if (span.length == 0) return 0;
  const bool sameProcess = first.present && first.creationTime == second.creationTime;
  std::uint64_t used = 0;
  std::uint64_t window = span.length;
  if (sameProcess) {
    used = second.cpuTime > first.cpuTime ? second.cpuTime - first.cpuTime : 0;
  } else {
    used = second.cpuTime;
    // Its life, where the clocks allow one to be read; else the whole sample.
    if (second.creationTime != 0 && second.creationTime < span.secondWallTime &&
        span.secondWallTime - second.creationTime < window) {
      window = span.secondWallTime - second.creationTime;
    }
  }
  const unsigned processors = span.processors == 0 ? 1 : span.processors;
  const double share = static_cast<double>(used) * quellon::kShareScale /
                       (static_cast<double>(window) * static_cast<double>(processors));
  if (share >= quellon::kShareScale) return quellon::kShareScale;
  return static_cast<int>(share + 0.5);
}

}  // namespace ql
