#include "ql/window_placement.h"

namespace ql {

namespace {
// One axis: centred, then moved in from the far edge and last from the near
// edge, so a window larger than the work area starts at its left or top edge.
LONG CenteredOnAxis(LONG referenceStart, LONG referenceExtent, LONG extent, LONG areaStart, LONG areaEnd) {
  LONG position = referenceStart + (referenceExtent - extent) / 2;  // truncates toward zero
  if (position + extent > areaEnd) position = areaEnd - extent;
  if (position < areaStart) position = areaStart;
  return position;
}
}  // namespace

POINT CenteredPosition(const RECT& reference, SIZE window, const RECT& workArea) {
  return POINT{CenteredOnAxis(reference.left, reference.right - reference.left, window.cx, workArea.left,
                              workArea.right),
               CenteredOnAxis(reference.top, reference.bottom - reference.top, window.cy, workArea.top,
                              workArea.bottom)};
}

void CenterOnWorkArea(HWND window, HWND reference) {
  RECT windowRect = {};
  RECT referenceRect = {};
  ::GetWindowRect(window, &windowRect);
  ::GetWindowRect(reference, &referenceRect);
  RECT workArea = {};
  if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0)) {
    workArea = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  }
  SIZE size{windowRect.right - windowRect.left, windowRect.bottom - windowRect.top};
  POINT at = CenteredPosition(referenceRect, size, workArea);
  ::SetWindowPos(window, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE);
}

}  // namespace ql
