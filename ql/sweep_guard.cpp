/*
 * Holds a deadline on a thread of its own while several threads may compete to wake the swept
 * processes. The phase leaves kArmed by one compare-exchange, so either Disarm or Expire wins, not
 * both. A separate flag, woken_, keeps the wake to one run, whoever asks first.
 */
#include "ql/sweep_guard.h"

#include "base/fault_point.h"
#include "ql/native_calls.h"

namespace ql {

namespace {

UniqueHandle ManualEvent() { return UniqueHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr)); }

}  // namespace

SweepGuard::SweepGuard(DWORD limitMs)
    : limitMs_(limitMs), armed_(ManualEvent()), disarmed_(ManualEvent()), stop_(ManualEvent()) {
  if (!armed_ || !disarmed_ || !stop_) return;
  thread_.Reset(::CreateThread(nullptr, 0, Watch, this, 0, nullptr));
}

SweepGuard::~SweepGuard() {
  if (!thread_) return;
  ::SetEvent(stop_.Get());
  ::WaitForSingleObject(thread_.Get(), INFINITE);
}

void SweepGuard::Arm(const SweptProcesses& swept, HDESK userDesktop) {
  userDesktop_ = userDesktop;
  swept_.store(&swept);
  int sweeping = kSweeping;
  phase_.compare_exchange_strong(sweeping, kArmed);
  if (armed_) ::SetEvent(armed_.Get());
  // SessionEnding sets its flag before it reads the phase, and Arm sets the phase before it reads
  // the flag, so at least one of them sees the other and wakes.
  if (sessionEnding_.load()) WakeOnce();
}

bool SweepGuard::Disarm() {
  int armed = kArmed;
  if (phase_.compare_exchange_strong(armed, kDisarmed)) {
    ::SetEvent(disarmed_.Get());
    return true;
  }
  // The failed exchange put the actual phase into armed: a second call finds kDisarmed and still
  // returns true.
  return armed != kPassed;
}

void SweepGuard::WakeOnce() {
  const SweptProcesses* swept = swept_.load();
  // The null test comes first, so a call before Arm does not use up the one wake.
  if (swept == nullptr || woken_.exchange(true)) return;
  swept->WakeAll(NtResumeProcess);
}

void SweepGuard::SessionEnding() {
  sessionEnding_.store(true);
  if (phase_.load() != kSweeping) WakeOnce();
}

void SweepGuard::Expire() {
  int armed = kArmed;
  if (!phase_.compare_exchange_strong(armed, kPassed)) return;  // resume answered just now
  WakeOnce();
  FaultAt("switch-back");  // where a test sees that the screen is given back
  if (userDesktop_ != nullptr) ::SwitchDesktop(userDesktop_);
}

DWORD WINAPI SweepGuard::Watch(void* self) {
  auto* guard = static_cast<SweepGuard*>(self);
  // Above whatever runs once the processes are awake again, resume included.
  ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  const HANDLE armedOrStop[] = {guard->stop_.Get(), guard->armed_.Get()};
  if (::WaitForMultipleObjects(2, armedOrStop, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return 0;
  const HANDLE disarmedOrStop[] = {guard->stop_.Get(), guard->disarmed_.Get()};
  if (::WaitForMultipleObjects(2, disarmedOrStop, FALSE, guard->limitMs_) == WAIT_TIMEOUT) guard->Expire();
  return 0;
}

}  // namespace ql
