// How long QL gives resume before it counts resume as lost: the one place for
// the watchdog's and the recovery's times (milliseconds).
#pragma once

#include <windows.h>

namespace ql {

// How often the watchdog looks at resume while it runs.
inline constexpr DWORD kWatchSliceMs = 250;
// How long one look waits for resume's window to answer.
inline constexpr DWORD kAnswerTimeoutMs = 500;
// A window that has not answered for this long is hung: the time Windows gives
// a hung Task Manager before it offers to end it.
inline constexpr DWORD kHungWindowLimitMs = 10000;
// A resume without any window for this long leaves the user a blank desktop
// (until its first answer the sweep's guard gives it only kSweepGuardLimitMs).
inline constexpr DWORD kNoWindowLimitMs = 30000;
// From the end of the sweep until resume's window first answers, nothing on
// QL's road may hold the swept processes for longer than this: then the
// sweep's guard wakes them and gives the screen back.
inline constexpr DWORD kSweepGuardLimitMs = 15000;
// How long QL waits for an ended resume to go before it ends it again. After
// the first slice the swept processes are woken, whether resume goes or not.
inline constexpr DWORD kEndSliceMs = 1000;
// How long QL goes on ending resume before it counts it as one that would not
// end (a wait inside a driver nobody can cancel). QL then leaves the hotkey
// off (the next resume would find "QuellonGuiMutex" taken), says so on its
// window, and keeps ending it every kEndSliceMs until it has gone.
inline constexpr DWORD kEndResumeLimitMs = 10000;
// How long QL waits for "RESUME.EXE /restore" to put the shell policies back.
inline constexpr DWORD kShellRestoreWaitMs = 30000;

// The exit code QL gives a resume it had to end: no status of resume's
// (base/contract.h), so it reads as "nobody took care of the list".
inline constexpr UINT kEndedByHostExitCode = ERROR_TIMEOUT;
// What QL's end of resume returns while resume is still there.
inline constexpr DWORD kResumeStillThere = STILL_ACTIVE;

}  // namespace ql
