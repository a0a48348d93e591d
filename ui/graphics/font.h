#pragma once
// A font as the form resources describe it: face, character height in 96-dpi
// design units (negative, the LOGFONT convention), weight and colour.

#include <string>

#include "base/dpi_scale.h"
#include "base/unique_handle.h"
#include "ui/graphics/color.h"

struct TFontSpec {
  std::string name = "MS Sans Serif";
  int height = -11;
  bool bold = false;
  TColor color = clWindowText;

  bool operator==(const TFontSpec&) const = default;
};

// A new GDI font for `spec` drawn at `scale`; an empty handle when GDI refuses it.
TFontHandle CreateFontFromSpec(const TFontSpec& spec, const TDpiScale& scale = TDpiScale());
