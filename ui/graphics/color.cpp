/*
 * Turns a colour value into a plain COLORREF for GDI.
 */
#include "ui/graphics/color.h"

COLORREF ColorToRGB(TColor color) {
  if (color & clSystemColor) return GetSysColor(color & 0xFF);
  return static_cast<COLORREF>(color) & 0x00FFFFFF;
}
