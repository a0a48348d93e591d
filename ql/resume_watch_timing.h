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
// A resume without any window for this long leaves the user a blank desktop.
inline constexpr DWORD kNoWindowLimitMs = 30000;
// How long QL waits for an ended resume to go before it ends it again; it
// waits until resume has gone, however many slices that takes (a resume that
// still holds "QuellonGuiMutex" would make the next activation fail).
inline constexpr DWORD kEndSliceMs = 1000;
// How long QL waits for "RESUME.EXE /restore" to put the shell policies back.
inline constexpr DWORD kShellRestoreWaitMs = 30000;

// The exit code QL gives a resume it had to end: no status of resume's
// (base/contract.h), so it reads as "nobody took care of the list".
inline constexpr UINT kEndedByHostExitCode = ERROR_TIMEOUT;

}  // namespace ql
