// Centring the information window inside the work area.
#include <gtest/gtest.h>

#include "ql/window_placement.h"

namespace {

TEST(CenteredPosition, CentresAndKeepsTheWindowInsideTheWorkArea) {
  struct {
    RECT reference;
    SIZE window;
    RECT workArea;
    POINT expected;
  } cases[] = {
      {{0, 0, 1280, 1024}, {444, 444}, {0, 0, 1280, 994}, {418, 290}},
      {{0, 0, 1280, 1024}, {445, 445}, {0, 0, 1280, 1024}, {417, 289}},  // odd: truncated
      // A reference narrower than the window: (443 - 444) / 2 truncates toward zero.
      {{100, 100, 543, 543}, {444, 444}, {0, 0, 2000, 2000}, {100, 100}},
      {{100, 100, 540, 540}, {444, 444}, {0, 0, 2000, 2000}, {98, 98}},
      // Pushed in from the right and bottom edges, and from the left and top ones.
      {{900, 700, 1300, 1100}, {444, 444}, {0, 0, 1280, 1000}, {836, 556}},
      {{-300, -300, 100, 100}, {444, 444}, {0, 0, 1280, 1000}, {0, 0}},
      // A work area smaller than the window: its left and top edges win.
      {{0, 0, 1280, 1024}, {444, 444}, {10, 20, 310, 220}, {10, 20}},
      {{0, 0, 400, 300}, {444, 444}, {50, 60, 350, 260}, {50, 60}},
  };
  for (const auto& c : cases) {
    POINT at = ql::CenteredPosition(c.reference, c.window, c.workArea);
    EXPECT_EQ(at.x, c.expected.x) << c.reference.left << "," << c.reference.top;
    EXPECT_EQ(at.y, c.expected.y) << c.reference.left << "," << c.reference.top;
  }
}

}  // namespace
