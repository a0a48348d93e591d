// QL's priority while it waits for resume. resume runs in the real-time class;
// a resume caught in a busy loop would starve a watchdog at normal priority on
// a machine with one processor. For the time of the wait QL's process is in the
// real-time class and the waiting thread at time-critical priority, above every
// thread of resume; the wait sleeps almost all the time, so it takes nothing
// from resume or the user.
#pragma once

#include <windows.h>

namespace ql {

// Raises the process and the calling thread while it lives; puts back the
// class and the thread priority it found when it goes.
class WatchPriority {
 public:
  WatchPriority();
  ~WatchPriority();
  WatchPriority(const WatchPriority&) = delete;
  WatchPriority& operator=(const WatchPriority&) = delete;

 private:
  DWORD previousClass_;
  int previousThreadPriority_;
};

}  // namespace ql
