// The emergency activation: the hotkey, the suspension sweep, the private
// desktop and the start of resume on it.
#pragma once

#include <windows.h>

#include "ql/command_line.h"

namespace ql {

inline constexpr int kHotkeyId = 46148;
inline constexpr wchar_t kPrivateDesktopName[] = L"QuellonDesktop";

// Set once the first "taskmgr.exe" of a sweep has been spared.
extern bool TaskManagerSpared;

// True while hotkey 46148 is registered for the information window.
extern bool HotkeyArmed;

// Registers hotkey 46148 (Home with Alt+Ctrl, plus Win unless "/nowinkey" or
// "DoNotRequireWinKey" says otherwise) for the window; returns false when another
// program holds the combination, which the window and the tray tip then say.
bool RegisterActivationHotkey(HWND window);

// Unregisters the hotkey for the time of an activation.
void DisarmActivationHotkey(HWND window);

// True when the sweep leaves the process alone: ids up to 4, QL itself, the
// system images by exact lowered name and the first "taskmgr.exe" of the sweep.
bool IsSparedProcess(DWORD processId, const wchar_t* lowerName);

// Suspends every process the exclusion rule does not spare (ending "ctfmon.exe")
// and lists each suspended one on the command line; nothing when no snapshot can be taken.
void SuspendSweep(ActivationCommandLine& commandLine);

// Wakes the listed processes again; used when resume cannot take them over.
void ResumeListedProcesses(const ActivationCommandLine& commandLine);

// The whole activation on WM_HOTKEY: sweep, private desktop, resume and the wait,
// then the hotkey re-armed and the information window shown.
void RunActivation(HWND window);

}  // namespace ql
