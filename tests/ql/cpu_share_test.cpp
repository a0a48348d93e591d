// The share of all processors a process had during the sample, from its two readings.
#include "ql/cpu_share.h"

#include <gtest/gtest.h>

namespace {

using ql::CpuReading;
using ql::CpuSampleSpan;

constexpr std::uint64_t kMs = 10000;                 // 100 ns units
constexpr std::uint64_t kSample = 250 * kMs;         // a quarter of a second
constexpr std::uint64_t kNow = 133000000000000000;   // a FILETIME value in 2022
constexpr std::uint64_t kLongAgo = kNow - 3600 * 1000 * kMs;

CpuReading At(std::uint64_t cpuTime, std::uint64_t created = kLongAgo) { return {true, created, cpuTime}; }
const CpuReading kAbsent{};

TEST(CpuShare, TableOfSamples) {
  const struct {
    const char* what;
    CpuReading first, second;
    CpuSampleSpan span;
    int share;
  } cases[] = {
      {"half of one processor", At(1000 * kMs), At(1125 * kMs), {kSample, kNow, 1}, 5000},
      {"all of one processor", At(0), At(kSample), {kSample, kNow, 1}, 10000},
      {"one of four processors", At(7 * kMs), At(7 * kMs + kSample), {kSample, kNow, 4}, 2500},
      {"two threads on two processors", At(0), At(2 * kSample), {kSample, kNow, 2}, 10000},
      {"more than the processors had (coarse clocks) is the whole", At(0), At(3 * kSample), {kSample, kNow, 2},
       10000},
      {"a hundredth of a percent rounds", At(0), At(kSample / 10000), {kSample, kNow, 1}, 1},
      {"idle", At(5 * kMs), At(5 * kMs), {kSample, kNow, 1}, 0},
      {"a time that went back counts as none", At(9 * kMs), At(3 * kMs), {kSample, kNow, 1}, 0},
      {"zero-length sample", At(0), At(kSample), {0, kNow, 1}, 0},
      {"no processor count is one processor", At(0), At(kSample / 2), {kSample, kNow, 0}, 5000},
      {"ended during the sample: no figure", At(0), kAbsent, {kSample, kNow, 1}, ql::kNoShare},
      {"ended, zero-length sample: still no figure", At(0), kAbsent, {0, kNow, 1}, ql::kNoShare},
      // Appeared during the sample: its CPU time over its own life.
      {"new, 100 ms old, spun 50 ms", kAbsent, At(50 * kMs, kNow - 100 * kMs), {kSample, kNow, 1}, 5000},
      {"new, 100 ms old, spun all of it on one of two", kAbsent, At(100 * kMs, kNow - 100 * kMs),
       {kSample, kNow, 2}, 5000},
      {"new, just born, no CPU yet", kAbsent, At(0, kNow - 1), {kSample, kNow, 1}, 0},
      {"the id of an ended process reused: the old one's time is not subtracted",
       At(900 * kMs, kLongAgo), At(25 * kMs, kNow - 50 * kMs), {kSample, kNow, 1}, 5000},
      // Clocks that disagree give the new process the whole sample, never a longer or empty life.
      {"new, created after the second reading's wall time", kAbsent, At(125 * kMs, kNow + 5 * kMs),
       {kSample, kNow, 1}, 5000},
      {"new, older than the sample by the clocks", kAbsent, At(125 * kMs, kNow - 2 * kSample),
       {kSample, kNow, 1}, 5000},
      {"new, no creation time (a system entry)", kAbsent, At(125 * kMs, 0), {kSample, kNow, 1}, 5000},
      {"new, no wall time", kAbsent, At(125 * kMs, kNow - 100 * kMs), {kSample, 0, 1}, 5000},
      // Figures far beyond any real sample neither overflow nor wrap.
      {"years of CPU time in a long sample", At(0), At(~0ull / 2), {~0ull / 2, kNow, 1}, 10000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ql::CpuShare(c.first, c.second, c.span), c.share);
  }
}

}  // namespace
