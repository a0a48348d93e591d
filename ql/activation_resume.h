// resume for one activation. It starts before the sweep with "resume.exe /-"
// and sets itself up while QL samples; after the sweep QL hands it the list
// through a pipe. Where the pipe or that start fails, resume starts after the
// sweep with the list on its command line, as it always could.
#pragma once

#include <windows.h>

#include <utility>

#include "ql/command_line.h"
#include "ql/desktop_start.h"
#include "ql/list_pipe.h"
#include "ql/sweep_guard.h"

namespace ql {

class ActivationResume {
 public:
  ActivationResume() = default;
  ActivationResume(const ActivationResume&) = delete;
  ActivationResume& operator=(const ActivationResume&) = delete;

  // Starts resume on the desktop with its list to follow; false (nothing
  // started) when the pipe cannot be made or resume cannot be started with it.
  bool StartEarly(const wchar_t* desktopName);
  // The resume started early, for the sweep to spare; 0 when none was.
  DWORD EarlyProcessId() const { return early_ ? resume_.processId : 0; }

  // After the sweep: the list to the resume started early, or a resume started
  // now with the list on its command line. True when a resume runs with the
  // list in hand (or in its pipe). False when none does; then `status` is the
  // exit code of a resume that ended before it took the list,
  // kResumeStillThere for an early one that could not be handed the list and
  // would not end (EndResume), or quellon::kResumeNotStarted. An early resume
  // that could not be handed the list but ends makes way for a fresh one,
  // unless the swept processes were woken while it was being ended.
  bool HandOver(ActivationCommandLine& commandLine, const wchar_t* desktopName, SweepGuard& guard,
                DWORD& status);

  HANDLE Process() const { return resume_.process.Get(); }
  DWORD ProcessId() const { return resume_.processId; }
  // The process handle, for a resume that would not end.
  UniqueHandle TakeProcess() { return std::move(resume_.process); }

 private:
  // Ends the resume started early, which has no list and never will; false
  // when it would not end.
  bool EndEarly(SweepGuard& guard, DWORD& status);

  ListPipe pipe_;
  StartedProcess resume_;
  bool early_ = false;
};

}  // namespace ql
