// The activation hotkey: its registration for the information window, the
// disarming for the time of an activation, and the warning when another
// program holds the combination.
#pragma once

#include <windows.h>

namespace ql {

inline constexpr int kHotkeyId = 46148;

// True while hotkey 46148 is registered for the information window.
extern bool HotkeyArmed;

// Called after a registration changed the warning (hotkey_warning.h), so that
// whoever shows it (the window, the tray tip) can show it again.
using HotkeyWarningListener = void (*)();
void ListenToHotkeyWarning(HotkeyWarningListener listener);

// Registers hotkey 46148 (Home with Alt+Ctrl, plus Win unless "/nowinkey" or
// "DoNotRequireWinKey" says otherwise) for the window, without key repeat where
// Windows has that; returns false when another program holds the combination,
// which the warning then says.
bool RegisterActivationHotkey(HWND window);

// Unregisters the hotkey for the time of an activation.
void DisarmActivationHotkey(HWND window);

// Removes the hotkey presses queued for the window: a press made again while an
// activation seemed to do nothing must not start a second one after it.
void DropQueuedHotkeyPresses(HWND window);

}  // namespace ql
