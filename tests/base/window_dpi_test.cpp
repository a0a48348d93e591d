// The DPI a window is drawn at and the small-icon size for a DPI, against Wine's user32.
#include "base/window_dpi.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowDpi, WithoutAWindowTheScreensDpiAsGetDeviceCapsGivesIt) {
  HDC screen = GetDC(nullptr);
  const int expected = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(ScreenDpi(), expected);
  EXPECT_EQ(DpiOfWindow(nullptr), expected);
}

TEST(WindowDpi, SmallIconsHaveTheSizeWindowsDrawsThemAtForEachDpi) {
  const struct {
    int dpi, size;
  } cases[] = {{96, 16}, {120, 20}, {144, 24}, {192, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    EXPECT_EQ(SmallIconSizeForDpi(c.dpi), c.size);
  }
}

}  // namespace
