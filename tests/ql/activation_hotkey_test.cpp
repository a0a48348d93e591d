// The activation hotkey against Wine's hotkeys and message queue: one
// registration holds the combination whether Windows takes key repeat off
// (7 and later) or refuses that flag (older Windows, through a fault point),
// and presses queued during an activation are dropped while other messages stay.
#include "ql/activation_hotkey.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "base/fault_point.h"
#include "ql/switches.h"

namespace {

HWND MakeWindow() {
  return CreateWindowExW(0, L"STATIC", L"hotkey test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

int asksForNoRepeat = 0;
bool refuseNoRepeat = false;
bool OldWindowsFaults(const char* point) {
  if (std::strcmp(point, "hotkey-no-repeat") != 0) return false;
  ++asksForNoRepeat;
  return refuseNoRepeat;
}

// Another window cannot take the combination: the host holds it.
bool CombinationHeld() {
  HWND other = MakeWindow();
  const bool taken = !RegisterHotKey(other, 1, MOD_ALT | MOD_CONTROL | MOD_WIN, VK_HOME);
  UnregisterHotKey(other, 1);
  DestroyWindow(other);
  return taken;
}

TEST(ActivationHotkey, RegistersWithoutKeyRepeatAndFallsBackWhereWindowsRefusesIt) {
  ql::NoWinKey = false;
  faultPointHandler = OldWindowsFaults;
  for (bool oldWindows : {false, true}) {
    SCOPED_TRACE(oldWindows ? "Windows without MOD_NOREPEAT" : "Windows with MOD_NOREPEAT");
    refuseNoRepeat = oldWindows;
    asksForNoRepeat = 0;
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ql::RegisterActivationHotkey(window));
    EXPECT_TRUE(ql::HotkeyArmed);
    EXPECT_EQ(asksForNoRepeat, 1);  // the one-press form is tried first
    EXPECT_TRUE(CombinationHeld());
    ql::DisarmActivationHotkey(window);
    EXPECT_FALSE(CombinationHeld());
    DestroyWindow(window);
  }
  faultPointHandler = nullptr;
}

TEST(ActivationHotkey, QueuedPressesAreDroppedAndOtherMessagesStay) {
  HWND window = MakeWindow();
  HWND other = MakeWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PostMessageW(window, WM_HOTKEY, ql::kHotkeyId, 0));
  ASSERT_TRUE(PostMessageW(window, WM_USER + 7, 0, 0));
  ASSERT_TRUE(PostMessageW(window, WM_HOTKEY, ql::kHotkeyId, 0));
  ASSERT_TRUE(PostMessageW(other, WM_HOTKEY, ql::kHotkeyId, 0));

  ql::DropQueuedHotkeyPresses(window);

  MSG message = {};
  EXPECT_FALSE(PeekMessageW(&message, window, WM_HOTKEY, WM_HOTKEY, PM_REMOVE));
  EXPECT_TRUE(PeekMessageW(&message, window, WM_USER + 7, WM_USER + 7, PM_REMOVE));
  EXPECT_TRUE(PeekMessageW(&message, other, WM_HOTKEY, WM_HOTKEY, PM_REMOVE));  // only the host's own
  DestroyWindow(other);
  DestroyWindow(window);
}

}  // namespace
