// The hand-over from a second start of QL to the running one.
#pragma once

#include <windows.h>

namespace ql {

// True when the window exists and is of QL's own window class (string 103).
bool IsHostWindow(HWND window);

// Posts the show request to the window stored as "HWND" in the settings key,
// but only when that is a window of QL's class; nothing when none is stored.
void NotifyRunningHost();

}  // namespace ql
