/*
 * Arms and disarms one hotkey for a window and keeps HotkeyArmed in step with the last result.
 * Registration takes its modifiers from a switch and a host setting, then passes the result to the
 * warning code, whose answer decides whether the listener is called. Disarming leaves presses
 * already queued in place, so emptying the queue is a separate step.
 */
#include "ql/activation_hotkey.h"

#include "base/contract.h"
#include "base/fault_point.h"
#include "ql/host_settings.h"
#include "ql/hotkey_warning.h"
#include "ql/switches.h"

namespace ql {

bool HotkeyArmed = false;

namespace {

constexpr UINT kModifiersWithWinKey = MOD_ALT | MOD_CONTROL | MOD_WIN;
constexpr UINT kModifiersWithoutWinKey = MOD_ALT | MOD_CONTROL;

HotkeyWarningListener WarningListener = nullptr;

// With MOD_NOREPEAT (Windows 7 and later) a held combination is one press, not
// a stream of activations. Older Windows refuse the flag: then without it.
bool RegisterOnePressHotkey(HWND window, UINT modifiers) {
  if (!FaultAt("hotkey-no-repeat") && ::RegisterHotKey(window, kHotkeyId, modifiers | MOD_NOREPEAT, VK_HOME))
    return true;
  return ::RegisterHotKey(window, kHotkeyId, modifiers, VK_HOME) != 0;
}

}  // namespace

void ListenToHotkeyWarning(HotkeyWarningListener listener) { WarningListener = listener; }

bool RegisterActivationHotkey(HWND window) {
  DWORD doNotRequireWinKey = 0;
  ReadHostSetting(quellon::kNoWinKeyValueW, doNotRequireWinKey);
  bool withWinKey = !NoWinKey && doNotRequireWinKey == 0;
  HotkeyArmed = RegisterOnePressHotkey(window, withWinKey ? kModifiersWithWinKey : kModifiersWithoutWinKey);
  // The result is noted first, so it is recorded even while no listener is set.
  if (NoteHotkeyRegistration(HotkeyArmed, withWinKey) && WarningListener != nullptr) WarningListener();
  return HotkeyArmed;
}

void DisarmActivationHotkey(HWND window) {
  ::UnregisterHotKey(window, kHotkeyId);
  HotkeyArmed = false;
}

void DropQueuedHotkeyPresses(HWND window) {
  MSG press = {};
  // WM_HOTKEY at both ends of the range leaves the window's other messages queued.
  while (::PeekMessageW(&press, window, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) {
  }
}

}  // namespace ql
