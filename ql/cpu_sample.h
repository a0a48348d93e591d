// The sample before the sweep: two readings of every process a short moment
// apart, so that each process swept from the second one carries its share of
// the processors in that moment (the culprit of a frozen machine stands out).
// Between the two, within the same moment, it reads the windows of the user's
// desktop: titles, and which stopped answering, while nothing is suspended yet.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/process_reading.h"
#include "ql/cpu_share.h"
#include "ql/heap_array.h"
#include "ql/process_window.h"

namespace ql {

// How long the sample looks, in ms: long enough for the clock ticks that CPU
// times advance by, short enough that the user hardly waits longer.
inline constexpr DWORD kCpuSampleMs = 250;

class CpuSample {
 public:
  CpuSample() = default;
  CpuSample(const CpuSample&) = delete;
  CpuSample& operator=(const CpuSample&) = delete;

  // Takes the first reading, reads the desktop's windows, waits out the rest
  // of waitMs, takes the second; false when a reading or memory failed (then
  // there are no figures, and no reading to sweep). Windows that could not be
  // read leave processes without a window, nothing more.
  bool Take(DWORD waitMs = kCpuSampleMs);

  // The second reading: what the sweep goes over.
  const TProcessReading& Second() const { return second_; }
  // The share of a process of the second reading (quellon::kShareScale is all
  // processors); kNoShare without a sample.
  int ShareOf(const TProcessFigures& process) const;
  // The window that names the process on the user's desktop; null for none.
  const ProcessWindow* WindowOf(DWORD processId) const;
  // The time between the two readings, in 100 ns units.
  std::uint64_t Length() const { return span_.length; }

 private:
  // The first reading as much as the shares need, sorted by id.
  struct FirstFigures {
    DWORD processId;
    std::uint64_t creationTime;
    std::uint64_t cpuTime;
  };
  bool KeepFirst(const TProcessReading& first);
  CpuReading FirstOf(DWORD processId, std::uint64_t creationTime) const;

  HeapArray<FirstFigures> first_;
  HeapArray<ProcessWindow> windows_;
  std::uint64_t firstTakenAt_ = 0;
  TProcessReading second_;
  CpuSampleSpan span_;
};

}  // namespace ql
