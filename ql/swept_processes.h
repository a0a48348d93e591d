// The processes one sweep suspended, each held by the handle the sweep opened
// for it, for the whole activation. QL wakes them through these handles after
// resume failed to take care of them: a process that has ended meanwhile (the
// user ended it in resume) is recognised by its handle and left alone, and a
// newer process that got its id is never touched.
#pragma once

#include <windows.h>

#include <cstddef>

#include "base/process_wake.h"
#include "ql/handles.h"
#include "ql/heap_array.h"

namespace ql {

// The access the sweep asks for: suspend and wake, and see whether it has ended.
inline constexpr DWORD kSweptProcessAccess = PROCESS_SUSPEND_RESUME | SYNCHRONIZE;

// What one wake of the swept processes found.
struct SweptWakeCount {
  std::size_t woken = 0;   // running, and at least one wake call succeeded
  std::size_t ended = 0;   // ended before the wake: left alone
  std::size_t failed = 0;  // running, but every wake call failed
};

// Owns the handles; closes each once when it goes. Move-only.
class SweptProcesses {
 public:
  SweptProcesses() = default;
  ~SweptProcesses() { Close(); }
  SweptProcesses(SweptProcesses&&) noexcept = default;
  SweptProcesses& operator=(SweptProcesses&& other) noexcept;
  SweptProcesses(const SweptProcesses&) = delete;
  SweptProcesses& operator=(const SweptProcesses&) = delete;

  // Makes room for one more process; false when memory runs out. Asked before a
  // process is suspended, so that no suspended process is left without its handle.
  bool PrepareForOne();
  // Takes over the handle of a process just suspended (the owner is left
  // empty); false, changing nothing, when PrepareForOne was not asked or said no.
  bool Keep(UniqueHandle& process);

  std::size_t Count() const { return handles_.Size(); }
  HANDLE operator[](std::size_t index) const { return handles_[index]; }

  // Wakes every kept process that is still running with WakeSuspendedProcess;
  // one that has ended is left alone.
  SweptWakeCount WakeAll(TNtProcessCall ntResumeProcess) const;

  // Closes every handle.
  void Close();

 private:
  HeapArray<HANDLE> handles_;
};

}  // namespace ql
