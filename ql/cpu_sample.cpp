/*
 * Measures how much CPU each process used over a short moment, by reading all processes twice and
 * comparing the two sets of figures. Take fills the shared state in a fixed order: the first
 * figures, the windows, the second reading, then the span. ShareOf and WindowOf only look things
 * up in that state, so they tell something only after Take. ShareOf pairs a process with its
 * earlier figures through FirstOf and leaves the arithmetic to CpuShare.
 */
#include "ql/cpu_sample.h"

#include <algorithm>

#include "base/process_identity.h"
#include "ql/desktop_windows.h"
#include "ql/window_choice.h"

namespace ql {

namespace {

unsigned ProcessorCount() {
  SYSTEM_INFO system = {};
  ::GetSystemInfo(&system);
  return system.dwNumberOfProcessors == 0 ? 1 : system.dwNumberOfProcessors;
}

std::uint64_t WallTimeNow() {
  FILETIME now = {};
  ::GetSystemTimeAsFileTime(&now);
  return FileTimeValue(now);
}

}  // namespace

bool CpuSample::Take(DWORD waitMs) {
  {
    TProcessReading first;
    if (!first.Take() || !KeepFirst(first)) return false;
  }
  // The first reading's buffer is gone before the wait; only its figures stay.
  // The windows are read within the wait, which keeps its length.
  const DWORD waitStart = ::GetTickCount();
  ReadDesktopWindows(windows_);
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
  // ms.
  const DWORD reading = ::GetTickCount() - waitStart;
  // With waitMs 250, a window reading of 90 ms leaves 160 to sleep; one of 300 ms leaves none, and
  // the sample is simply longer.
  if (reading < waitMs) ::Sleep(waitMs - reading);
  if (!second_.Take()) return false;
  span_.secondWallTime = WallTimeNow();
  // The times are unsigned, so a clock that did not advance must give 0 here, not a huge
  // difference; CpuShare answers 0 for that length.
  span_.length = second_.TakenAt() > firstTakenAt_ ? second_.TakenAt() - firstTakenAt_ : 0;
  span_.processors = ProcessorCount();
  return true;
}

bool CpuSample::KeepFirst(const TProcessReading& first) {
  // Push never grows the array and its result is not looked at below, so the room must be there
  // first.
  if (!first_.Reserve(first.Count())) return false;
  first.ForEach([this](const TProcessFigures& figures) {
    first_.Push({figures.processId, figures.creationTime, figures.CpuTime()});
  });
  // FirstOf's binary search needs this order. Entries with equal ids may stand in any order, since
  // FirstOf walks through all of them.
  std::sort(first_.Data(), first_.Data() + first_.Size(),
            [](const FirstFigures& a, const FirstFigures& b) { return a.processId < b.processId; });
  firstTakenAt_ = first.TakenAt();
  return true;
}

CpuReading CpuSample::FirstOf(DWORD processId, std::uint64_t creationTime) const {
  const FirstFigures* begin = first_.begin();
  const FirstFigures* end = first_.end();
  const FirstFigures* found = std::lower_bound(
      begin, end, processId, [](const FirstFigures& figures, DWORD id) { return figures.processId < id; });
  // The id may appear more than once (a process that ended and one that reuses its id).
  for (; found != end && found->processId == processId; ++found) {
    if (found->creationTime == creationTime) return {true, found->creationTime, found->cpuTime};
  }
  // Not present: CpuShare then measures the process over its own life instead of the whole sample.
  return {};
}

const ProcessWindow* CpuSample::WindowOf(DWORD processId) const {
  return FindProcessWindow(windows_, processId);
}

int CpuSample::ShareOf(const TProcessFigures& process) const {
  if (!second_.Taken()) return kNoShare;
  const CpuReading second{true, process.creationTime, process.CpuTime()};
  return CpuShare(FirstOf(process.processId, process.creationTime), second, span_);
}

}  // namespace ql
