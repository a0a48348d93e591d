/*
 * Keeps the handles of suspended processes in one array that owns them. Room is reserved before a
 * process is suspended, the handle then moves from its wrapper into the array, and waking only
 * reads it there until the array is closed.
 */
#include "ql/swept_processes.h"

#include <utility>

#include "base/fault_point.h"

namespace ql {

SweptProcesses& SweptProcesses::operator=(SweptProcesses&& other) noexcept {
  if (this != &other) {
    Close();
    handles_ = std::move(other.handles_);
  }
  return *this;
}

bool SweptProcesses::PrepareForOne() {
  if (FaultAt("swept-room")) return false;
  // Grows in steps, so a busy machine's sweep reallocates only a few times.
  return handles_.Size() < handles_.Capacity() || handles_.Reserve(handles_.Capacity() * 2 + 64);
}

bool SweptProcesses::Keep(UniqueHandle& process) {
  if (!process || !handles_.Push(process.Get())) return false;
  // Given up only after the push succeeded, so exactly one owner closes the handle.
  process.Release();
  return true;
}

SweptWakeCount SweptProcesses::WakeAll(TNtProcessCall ntResumeProcess) const {
  SweptWakeCount count;
  for (HANDLE process : handles_) {
    // A zero timeout only polls; a process handle is signalled once its process has ended.
    if (::WaitForSingleObject(process, 0) == WAIT_OBJECT_0) {
      ++count.ended;
    } else if (WakeSuspendedProcess(ntResumeProcess, process)) {
      ++count.woken;
    } else {
      ++count.failed;
    }
  }
  return count;
}

void SweptProcesses::Close() {
  for (HANDLE process : handles_) ::CloseHandle(process);
  // Emptied so that the destructor, running after an explicit Close, closes nothing twice.
  handles_ = HeapArray<HANDLE>();
}

}  // namespace ql
