#pragma once
// Whether Windows marks a process critical: ending it stops Windows at once
// (CRITICAL_PROCESS_DIED), with every program's unsaved work.

#include <windows.h>

// The mark of `process`, read through IsProcessCritical where kernel32 has it
// (Windows 8.1 and later), else through NtQueryInformationProcess
// (ProcessBreakOnTermination). A mark that cannot be read counts as not critical.
bool IsMarkedCritical(HANDLE process);
