/*
 * Keeps the handle of a resume that outlived its termination and retries on the window's timer;
 * the handle is the whole state, so an empty one means nothing lingers.
 */
#include "ql/lingering_resume.h"

#include <utility>

#include "ql/activation_hotkey.h"
#include "ql/resume_recovery.h"
#include "ql/resume_watch_timing.h"
#include "ql/resume_watchdog.h"

namespace ql {

namespace {

// Only the window's thread touches it.
UniqueHandle Lingering;

}  // namespace

void KeepEndingResume(HWND window, UniqueHandle resume) {
  Lingering = std::move(resume);
  ::SetTimer(window, kLingeringResumeTimerId, kEndSliceMs, nullptr);
  ::InvalidateRect(window, nullptr, TRUE);
}

bool ResumeLingers() { return static_cast<bool>(Lingering); }

const wchar_t* LingeringResumeText() {
  if (!Lingering) return nullptr;
  return L"RESUME.EXE would not end. Everything Quellon stopped runs again; the hotkey stays off "
         L"until RESUME.EXE has gone.";
}

void OnLingeringResumeTimer(HWND window) {
  // A tick queued before the timer was killed can still arrive.
  if (!Lingering) {
    ::KillTimer(window, kLingeringResumeTimerId);
    return;
  }
  // A zero timeout polls without holding up the window's thread; if resume survives, the next tick
  // tries again.
  if (::WaitForSingleObject(Lingering.Get(), 0) != WAIT_OBJECT_0) {
    TerminateResume(Lingering.Get(), kEndedByHostExitCode);
    if (::WaitForSingleObject(Lingering.Get(), 0) != WAIT_OBJECT_0) return;
  }
  ::KillTimer(window, kLingeringResumeTimerId);
  Lingering.Reset();
  // Before the hotkey is armed, so no activation starts ahead of the restore.
  if (ShellRestorePending()) RunShellRestore(::GetThreadDesktop(::GetCurrentThreadId()));
  RegisterActivationHotkey(window);
  ::InvalidateRect(window, nullptr, TRUE);
}

}  // namespace ql
