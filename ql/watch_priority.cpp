/*
 * Records the process class and thread priority before raising both; destruction must happen on
 * the constructing thread, because the destructor acts on the current one.
 */
#include "ql/watch_priority.h"

namespace ql {

WatchPriority::WatchPriority()
    : previousClass_(::GetPriorityClass(::GetCurrentProcess())),
      previousThreadPriority_(::GetThreadPriority(::GetCurrentThread())) {
  ::SetPriorityClass(::GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
  ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
}

WatchPriority::~WatchPriority() {
  // Zero means the class could not be read, so there is none to restore.
  if (previousClass_ != 0) ::SetPriorityClass(::GetCurrentProcess(), previousClass_);
  if (previousThreadPriority_ != THREAD_PRIORITY_ERROR_RETURN)
    ::SetThreadPriority(::GetCurrentThread(), previousThreadPriority_);
}

}  // namespace ql
