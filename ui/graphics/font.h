#pragma once
// A font as the form resources describe it: face, character height in pixels
// (negative, the LOGFONT convention), weight and colour.

#include <string>

#include "ui/graphics/color.h"
#include "ui/graphics/gdi_object.h"

struct TFontSpec {
  std::string name = "MS Sans Serif";
  int height = -11;
  bool bold = false;
  TColor color = clWindowText;

  bool operator==(const TFontSpec&) const = default;
};

// A new GDI font for `spec`; an empty handle when GDI refuses it.
TFontHandle CreateFontFromSpec(const TFontSpec& spec);
