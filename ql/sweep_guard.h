// The guard of an activation's road. From the end of the sweep until resume's
// window first answers, no call QL makes may hold the swept processes: the
// beep, the private desktop, the start of resume and the switch may each wait
// for something the sweep froze. A thread of its own, started before the
// first suspension, holds a deadline; when it passes, the guard wakes every
// swept process through QL's handles and switches the screen back to the
// user's desktop. It calls only a kernel wait, NtResumeProcess and
// SwitchDesktop (nothing a suspended process can hold) and never waits for
// the road's thread. The road, once it comes back, sees that the deadline
// passed and ends without a second wake.
#pragma once

#include <windows.h>

#include <atomic>

#include "ql/handles.h"
#include "ql/resume_watch_timing.h"
#include "ql/swept_processes.h"

namespace ql {

class SweepGuard {
 public:
  // Starts the guard's thread. Without a thread (none could be made) the
  // guard still counts the one wake, but holds no deadline.
  explicit SweepGuard(DWORD limitMs = kSweepGuardLimitMs);
  // Ends the thread and waits for it: the thread itself waits for nothing
  // but its deadline, so this returns at once.
  ~SweepGuard();
  SweepGuard(const SweepGuard&) = delete;
  SweepGuard& operator=(const SweepGuard&) = delete;

  // The sweep is over: the deadline runs from now. The processes and the
  // desktop handle must outlive the guard.
  void Arm(const SweptProcesses& swept, HDESK userDesktop);
  // resume's window answered: the deadline is off. False once it has passed
  // (the swept processes are awake and the screen is back: too late).
  bool Disarm();
  // True once the deadline has passed and the guard did its work.
  bool Passed() const { return phase_.load() == kPassed; }

  // Wakes the swept processes, unless somebody did already: the one wake of
  // an activation, whoever comes first (the guard, the road, the end of the
  // session). Nothing before Arm.
  void WakeOnce();
  bool Woken() const { return woken_.load(); }
  // The session ends: wakes the swept processes now, or at Arm when the
  // sweep is still running.
  void SessionEnding();

 private:
  enum Phase { kSweeping, kArmed, kDisarmed, kPassed };
  static DWORD WINAPI Watch(void* guard);
  void Expire();

  DWORD limitMs_;
  std::atomic<int> phase_{kSweeping};
  std::atomic<bool> woken_{false};
  std::atomic<bool> sessionEnding_{false};
  std::atomic<const SweptProcesses*> swept_{nullptr};
  HDESK userDesktop_ = nullptr;
  UniqueHandle armed_;
  UniqueHandle disarmed_;
  UniqueHandle stop_;
  UniqueHandle thread_;
};

}  // namespace ql
