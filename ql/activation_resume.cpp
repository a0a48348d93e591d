#include "ql/activation_resume.h"

#include <cwchar>

#include "base/contract.h"
#include "base/fault_point.h"
#include "ql/host_paths.h"
#include "ql/resume_watch_timing.h"
#include "ql/resume_watchdog.h"
#include "ql/text_buffer.h"

namespace ql {

bool ActivationResume::StartEarly(const wchar_t* desktopName) {
  if (!pipe_.Open()) return false;
  wchar_t commandLine[32] = L"resume.exe ";
  if (!AppendText(commandLine, ARRAYSIZE(commandLine), quellon::kListFollowsArgumentW)) return false;
  early_ = StartOnDesktopWithInput(ResumePath, commandLine, desktopName, pipe_.ReadEnd(), resume_);
  // resume holds its own copy now; QL's would keep the pipe from ever breaking.
  pipe_.CloseReadEnd();
  if (!early_) pipe_.Abandon();
  return early_;
}

bool ActivationResume::EndEarly(SweepGuard& guard, DWORD& status) {
  // The pipe's end tells it no list will come: it ends by itself at once.
  pipe_.Abandon();
  early_ = false;
  if (::WaitForSingleObject(resume_.process.Get(), kEndSliceMs) != WAIT_OBJECT_0 &&
      EndResume(resume_.process.Get(), guard) == kResumeStillThere) {
    status = kResumeStillThere;
    return false;
  }
  resume_ = StartedProcess();
  return true;
}

bool ActivationResume::HandOver(ActivationCommandLine& commandLine, const wchar_t* desktopName, SweepGuard& guard,
                                DWORD& status) {
  status = quellon::kResumeNotStarted;
  if (early_) {
    if (pipe_.Hand(commandLine.ListText(), commandLine.ListLength())) return true;
    // Gone before it took the list: the road of any resume that ended.
    if (::WaitForSingleObject(resume_.process.Get(), 0) == WAIT_OBJECT_0) {
      status = ExitCodeOf(resume_.process.Get());
      return false;
    }
    if (!EndEarly(guard, status)) return false;
    // Ending it took longer than a slice, so the swept processes were woken
    // meanwhile: a fresh resume would list running processes as stopped.
    if (guard.Woken()) return false;
  }
  return !FaultAt("start-resume") && StartOnDesktop(ResumePath, commandLine.Text(), desktopName, resume_);
}

}  // namespace ql
