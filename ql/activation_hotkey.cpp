#include "ql/activation_hotkey.h"

#include "base/contract.h"
#include "ql/host_settings.h"
#include "ql/hotkey_warning.h"
#include "ql/switches.h"

namespace ql {

bool HotkeyArmed = false;

namespace {

constexpr UINT kModifiersWithWinKey = MOD_ALT | MOD_CONTROL | MOD_WIN;
constexpr UINT kModifiersWithoutWinKey = MOD_ALT | MOD_CONTROL;

HotkeyWarningListener WarningListener = nullptr;

}  // namespace

void ListenToHotkeyWarning(HotkeyWarningListener listener) { WarningListener = listener; }

bool RegisterActivationHotkey(HWND window) {
  DWORD doNotRequireWinKey = 0;
  ReadHostSetting(quellon::kNoWinKeyValueW, doNotRequireWinKey);
  bool withWinKey = !NoWinKey && doNotRequireWinKey == 0;
  HotkeyArmed = ::RegisterHotKey(window, kHotkeyId,
                                 withWinKey ? kModifiersWithWinKey : kModifiersWithoutWinKey, VK_HOME) != 0;
  if (NoteHotkeyRegistration(HotkeyArmed, withWinKey) && WarningListener != nullptr) WarningListener();
  return HotkeyArmed;
}

void DisarmActivationHotkey(HWND window) {
  ::UnregisterHotKey(window, kHotkeyId);
  HotkeyArmed = false;
}

}  // namespace ql
