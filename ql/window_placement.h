// Placement of the information window: centred on a reference window, kept
// inside the work area, topmost.
#pragma once

#include <windows.h>

namespace ql {

// Top-left corner of a window of the given size centred on the reference
// rectangle and pushed back inside the work area (left and top edges win).
POINT CenteredPosition(const RECT& reference, SIZE window, const RECT& workArea);

// Moves the window to CenteredPosition on the reference window within the
// work area (the whole screen when the work area is unknown) and makes it topmost.
void CenterOnWorkArea(HWND window, HWND reference);

}  // namespace ql
