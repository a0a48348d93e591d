#include "ql/resume_watchdog.h"

#include "base/fault_point.h"
#include "ql/resume_watch_timing.h"

namespace ql {

namespace {

struct WindowSearch {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK FindWindowOfProcess(HWND window, LPARAM search) {
  auto* wanted = reinterpret_cast<WindowSearch*>(search);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner != wanted->processId) return TRUE;
  wanted->found = window;
  return FALSE;
}


}  // namespace

ResumeWindowState LookAtResumeWindow(HDESK desktop, DWORD processId) {
  WindowSearch search{processId, nullptr};
  ::EnumDesktopWindows(desktop, FindWindowOfProcess, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return ResumeWindowState::kNone;
  DWORD_PTR result = 0;
  ::SetLastError(ERROR_SUCCESS);
  if (FaultAt("window-message")) {
    ::SetLastError(ERROR_ACCESS_DENIED);
  } else if (::SendMessageTimeoutW(search.found, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                   kAnswerTimeoutMs, &result) != 0) {
    // ABORTIFHUNG: a thread Windows already knows as hung costs no wait at all.
    return ResumeWindowState::kAnswering;
  }
  DWORD error = ::GetLastError();
  // A window destroyed between the search and the question is no hang.
  if (!::IsWindow(search.found)) return ResumeWindowState::kNone;
  if (error == ERROR_TIMEOUT) return ResumeWindowState::kHung;
  // Windows may refuse messages between desktops: then the system's own view of
  // the window's thread (no message taken for 5 s) has to do.
  return ::IsHungAppWindow(search.found) ? ResumeWindowState::kHung : ResumeWindowState::kAnswering;
}

bool ResumeWatch::Lost(ResumeWindowState state, DWORD now) {
  switch (state) {
    case ResumeWindowState::kNone:
      lastAnswerTick_ = now;  // nothing there to hang
      return now - lastWindowTick_ >= kNoWindowLimitMs;
    case ResumeWindowState::kAnswering:
      lastWindowTick_ = now;
      lastAnswerTick_ = now;
      return false;
    case ResumeWindowState::kHung:
      lastWindowTick_ = now;
      return now - lastAnswerTick_ >= kHungWindowLimitMs;
  }
  return false;
}

BOOL WINAPI TerminateResume(HANDLE process, UINT exitCode) {
  if (FaultAt("end-resume")) return TRUE;
  return ::TerminateProcess(process, exitCode);
}

DWORD WaitForResume(HANDLE process, DWORD processId, HDESK privateDesktop, SweepGuard& guard) {
  ResumeWatch watch(::GetTickCount());
  for (;;) {
    DWORD waited = ::WaitForSingleObject(process, kWatchSliceMs);
    if (waited == WAIT_OBJECT_0) return ExitCodeOf(process);
    // A wait that fails cannot tell when resume ends: end it rather than wait blind.
    if (waited != WAIT_TIMEOUT || guard.Passed()) return EndResume(process, guard);
    const ResumeWindowState state = LookAtResumeWindow(privateDesktop, processId);
    if (state == ResumeWindowState::kAnswering && !guard.Disarm()) return EndResume(process, guard);
    if (watch.Lost(state, ::GetTickCount())) return EndResume(process, guard);
  }
}

DWORD ExitCodeOf(HANDLE process) {
  DWORD code = kEndedByHostExitCode;
  if (!::GetExitCodeProcess(process, &code)) return kEndedByHostExitCode;
  return code;
}

DWORD EndResume(HANDLE process, SweepGuard& guard, TerminateCall terminate, DWORD limitMs) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    terminate(process, kEndedByHostExitCode);
    DWORD waited = ::WaitForSingleObject(process, kEndSliceMs);
    if (waited == WAIT_OBJECT_0) return ExitCodeOf(process);
    // A resume stuck where no termination reaches (a wait inside a driver)
    // may never go; the swept processes are not left waiting for it.
    guard.WakeOnce();
    // WAIT_FAILED: a handle that cannot be waited on never signals.
    if (waited != WAIT_TIMEOUT || ::GetTickCount() - start >= limitMs) return kResumeStillThere;
  }
}

}  // namespace ql
