#include "base/phase_marks.h"

namespace {

constexpr int kMarks = static_cast<int>(TPhaseMark::Count);

// Counter values of the marks (0: not passed), and where the counter stood
// relative to the process's creation at the first mark.
std::int64_t counterAt[kMarks] = {};
std::int64_t frequency = 0;
std::int64_t firstCounter = 0;
std::int64_t firstSinceCreation = 0;  // microseconds

std::int64_t CounterNow() {
  LARGE_INTEGER now = {};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

std::int64_t FileTimeValue(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// Both clocks are read at the first mark: the creation time is a system time,
// the marks are counter readings.
void Anchor(std::int64_t counter) {
  LARGE_INTEGER perSecond = {};
  QueryPerformanceFrequency(&perSecond);
  frequency = perSecond.QuadPart > 0 ? perSecond.QuadPart : 1;
  firstCounter = counter;
  FILETIME creation{}, exit{}, kernel{}, user{}, now{};
  GetSystemTimeAsFileTime(&now);
  if (GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user)) {
    const std::int64_t since = FileTimeValue(now) - FileTimeValue(creation);
    firstSinceCreation = since > 0 ? since / 10 : 0;
  }
}

}  // namespace

void NotePhase(TPhaseMark mark) {
  const int index = static_cast<int>(mark);
  if (index < 0 || index >= kMarks || counterAt[index] != 0) return;
  const std::int64_t now = CounterNow();
  if (frequency == 0) Anchor(now);
  counterAt[index] = now != 0 ? now : 1;
}

std::int64_t PhaseMicroseconds(TPhaseMark mark) {
  const int index = static_cast<int>(mark);
  if (index < 0 || index >= kMarks || counterAt[index] == 0 || frequency == 0) return -1;
  const std::int64_t ticks = counterAt[index] - firstCounter;
  // Split so that the multiplication cannot overflow.
  return firstSinceCreation + ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}

void ForgetPhasesAfterStart() {
  for (int i = 0; i < kMarks; ++i)
    if (i != static_cast<int>(TPhaseMark::ResumeFirstCode)) counterAt[i] = 0;
}

UINT PhaseMarkMessage() {
  static const UINT message = RegisterWindowMessageW(kPhaseMarkMessageName);
  return message;
}

LRESULT AnswerPhaseMark(WPARAM wParam) {
  if (wParam >= static_cast<WPARAM>(kMarks)) return -1;
  const std::int64_t micro = PhaseMicroseconds(static_cast<TPhaseMark>(wParam));
  constexpr std::int64_t kLargest = sizeof(LRESULT) >= 8 ? INT64_MAX : INT32_MAX;
  return static_cast<LRESULT>(micro > kLargest ? kLargest : micro);
}
