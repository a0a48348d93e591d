// What QL does after resume has ended without taking care of everything: it
// wakes the swept processes through its own handles and puts the shell
// policies back when resume's guard says they are still locked down.
#pragma once

#include <windows.h>

#include "ql/resume_outcome.h"
#include "ql/sweep_guard.h"

namespace ql {

// True when resume's crash guard "NeedRestoreShellOptions" reads 1: the shell
// policies are still locked down.
bool ShellRestorePending();

// Starts "RESUME.EXE /restore" on the user's desktop and waits for it at most
// kShellRestoreWaitMs; returns false when it could not be started.
bool RunShellRestore(HDESK userDesktop);

// True while a resume runs: its mutex "QuellonGuiMutex" exists (one QL
// cannot see, for lack of rights, counts as existing).
bool ResumeRunning();

// At QL's start, before the hotkey is armed: a lockdown that outlived the
// programs (the guard reads 1 and no resume runs, so both ended while the
// window was up, or the session ended under them) is put back through
// "RESUME.EXE /restore". True when a restore was started.
bool RestoreLeftLockdown(HDESK userDesktop);

// Unless resume's exit code says it took care of everything: wakes the swept
// processes that are still running (the guard's one wake: nothing when it woke
// them already), then runs the restore when the crash guard says so, also
// while a resume that would not end is still there (the restore takes no
// mutex, and a resume stuck for good would keep the shell locked down for
// good). In this order: a program started on the user's desktop waits for that
// desktop's (swept) shell.
void RecoverAfterResume(DWORD exitCode, SweepGuard& guard, HDESK userDesktop);

}  // namespace ql
