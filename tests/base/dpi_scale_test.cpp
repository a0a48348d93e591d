// Design units to pixels at the DPIs Windows offers, and the rounding of sizes
// that do not divide evenly.
#include "base/dpi_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(DpiScale, DesignUnitsBecomePixelsRoundedToTheNearestHalvesAwayFromZero) {
  const struct {
    int dpi, design, pixels;
  } cases[] = {
      {96, 11, 11},    {96, -11, -11},  {96, 651, 651},   {96, 0, 0},      {120, 11, 14},
      {120, -11, -14}, {120, 25, 31},   {120, 2, 3},      {120, -2, -3},   {120, 651, 814},
      {144, 11, 17},   {144, -11, -17}, {144, 25, 38},    {144, 123, 185}, {144, -13, -20},
      {144, 651, 977}, {192, 11, 22},   {192, -80, -160}, {192, 456, 912}, {192, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.design << " at " << c.dpi << " dpi");
    EXPECT_EQ(TDpiScale(c.dpi).Pixels(c.design), c.pixels);
  }
}

TEST(DpiScale, FontHeightsKeepTheirSignAndNeverBecomeTheDefaultFont) {
  const struct {
    int dpi, design, height;
  } cases[] = {
      {96, -11, -11},
      {144, -11, -17},
      {192, -12, -24},
      {120, -9, -11},
      {120, 14, 18},
      // Below a pixel at a low DPI: one pixel, not 0 (GDI's default size).
      {40, -1, -1},
      {40, 1, 1},
      {96, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.design << " at " << c.dpi << " dpi");
    EXPECT_EQ(TDpiScale(c.dpi).FontHeight(c.design), c.height);
  }
}

TEST(DpiScale, ADpiNoMonitorHasReadsAsTheDesignDpi) {
  for (int dpi : {0, -1, -144}) {
    SCOPED_TRACE(dpi);
    EXPECT_EQ(TDpiScale(dpi).Dpi(), kDesignDpi);
    EXPECT_EQ(TDpiScale(dpi).Pixels(123), 123);
  }
  EXPECT_EQ(TDpiScale().Dpi(), 96);
}

TEST(DpiScale, PixelsOfOneDpiAreTakenToAnother) {
  const struct {
    int from, to, pixels, result;
  } cases[] = {
      {96, 144, 25, 38},
      {144, 96, 38, 25},
      {144, 192, 38, 51},
      {192, 120, 51, 32},
      {120, 120, 31, 31},
      {96, 144, -11, -17},
      // A from-DPI of 0 counts as 96, never as a division by zero.
      {0, 144, 100, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixels << " from " << c.from << " to " << c.to);
    EXPECT_EQ(TDpiScale(c.to).FromDpi(c.pixels, c.from), c.result);
  }
}

TEST(DpiScale, LargeScreensDoNotOverflowInBetween) {
  // 3840 x 2160 laid out at 480 dpi (500 %) from a size larger than any screen.
  EXPECT_EQ(TDpiScale(480).Pixels(400000), 2000000);
  EXPECT_EQ(TDpiScale(96).FromDpi(2000000, 480), 400000);
}

}  // namespace
