#pragma once
// The topmost band of windows.

#include <windows.h>

// SetWindowPos into (true) or out of the topmost band, keeping position and size.
bool SetWindowTopmost(HWND window, bool topmost, bool redraw);
