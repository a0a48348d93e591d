// The warning for a taken hotkey combination, on the panel and in the tray
// icon's tip, through a row of registrations as QL meets them.
#include <gtest/gtest.h>

#include <cwchar>

#include "ql/hotkey_warning.h"
#include "ql/tray_icon.h"

namespace {

// The steps share the state that NoteHotkeyRegistration keeps between calls, so their order
// matters: the third expects no change only because the second noted the same combination, and the
// first expects none because no warning stands yet.
TEST(HotkeyWarning, TheTipAndThePanelSayWhichCombinationIsTaken) {
  struct {
    const char* what;
    bool registered;
    bool withWinKey;
    bool changed;
    const wchar_t* tip;
    const wchar_t* warningStart;  // nullptr: no warning
  } steps[] = {
      {"registered at start", true, true, false, L"Quellon", nullptr},
      {"Win combination taken", false, true, true, L"Quellon: Alt+Ctrl+Win+Home is taken by another program",
       L"Alt+Ctrl+Win+Home is taken"},
      {"taken again: nothing new to show", false, true, false,
       L"Quellon: Alt+Ctrl+Win+Home is taken by another program", L"Alt+Ctrl+Win+Home is taken"},
      {"plain combination taken", false, false, true, L"Quellon: Alt+Ctrl+Home is taken by another program",
       L"Alt+Ctrl+Home is taken"},
      {"free again", true, false, true, L"Quellon", nullptr},
  };
  // A made-up handle is enough, as the test only checks that it comes back in the icon's data.
  HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
  for (const auto& step : steps) {
    EXPECT_EQ(ql::NoteHotkeyRegistration(step.registered, step.withWinKey), step.changed) << step.what;
    NOTIFYICONDATAW data = ql::TrayIconData(window);
    EXPECT_STREQ(data.szTip, step.tip) << step.what;
    // The shell ignores szTip unless this flag is set.
    EXPECT_EQ(data.uFlags & NIF_TIP, static_cast<UINT>(NIF_TIP)) << step.what;
    EXPECT_EQ(data.hWnd, window) << step.what;
    EXPECT_EQ(data.uID, ql::kTrayIconId) << step.what;
    const wchar_t* warning = ql::HotkeyWarningText();
    if (step.warningStart == nullptr) {
      EXPECT_EQ(warning, nullptr) << step.what;
    } else {
      // Ends the test on null, since wcsncmp below would read through the pointer.
      ASSERT_NE(warning, nullptr) << step.what;
      // Only the start is compared, so the words after "is taken" can change without breaking the
      // test.
      EXPECT_EQ(std::wcsncmp(warning, step.warningStart, std::wcslen(step.warningStart)), 0) << step.what;
    }
  }
}

}  // namespace
