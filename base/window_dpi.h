#pragma once
// The DPI a window is drawn at, from whichever call this Windows has: the
// window's own DPI (10 1607 and later), its monitor's (8.1 and later, shcore
// from the system folder), else the screen's (GetDeviceCaps, every Windows).
// The newer calls are bound at run time, so the programs still start on XP.

#include <windows.h>

// The DPI of the monitor `window` is on as the window sees it (a window of a
// program that is not per-monitor aware sees the system's); the screen's DPI
// for a null window or where only GetDeviceCaps answers; 96 when nothing does.
int DpiOfWindow(HWND window);

// The screen's DPI as GetDeviceCaps(LOGPIXELSY) gives it; 96 when it cannot be read.
int ScreenDpi();

// The size of a small icon (SM_CXSMICON) at `dpi`: the system's metric for
// that DPI where Windows has GetSystemMetricsForDpi, else 16 scaled from 96 dpi.
int SmallIconSizeForDpi(int dpi);
