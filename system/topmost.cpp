/*
 * Changes a window's topmost state with one SetWindowPos call, whose zero position and size are
 * ignored because of the flags.
 */
#include "system/topmost.h"

bool SetWindowTopmost(HWND window, bool topmost, bool redraw) {
  UINT flags = SWP_NOSIZE | SWP_NOMOVE;
  if (!redraw) flags |= SWP_NOREDRAW;
  return SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, flags) != FALSE;
}
