// What QL does when resume did not take care of its list: it ended with a
// status other than 0, was ended by QL, or could not be started.
#pragma once

#include <windows.h>

#include "ql/command_line.h"

namespace ql {

// True when resume's crash guard "NeedRestoreShellOptions" reads 1: the shell
// policies are still locked down.
bool ShellRestorePending();

// Starts "RESUME.EXE /restore" on the user's desktop and waits for it at most
// kShellRestoreWaitMs; returns false when it could not be started.
bool RunShellRestore(HDESK userDesktop);

// Wakes every listed process with one NtResumeProcess each, then puts the shell
// policies back when the guard says so. In this order: a program started on the
// user's desktop waits for that desktop's (swept) shell.
void RecoverFromLostResume(const ActivationCommandLine& commandLine, HDESK userDesktop);

}  // namespace ql
