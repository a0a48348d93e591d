#pragma once
// Pixels from 96-dpi design units. Both programs design what they lay out at
// 96 pixels per inch and draw it at the DPI of the window's monitor: bounds,
// font heights, column widths and picture sizes all go through one scale.

#include <cstdint>

inline constexpr int kDesignDpi = 96;

class TDpiScale {
 public:
  constexpr TDpiScale() = default;
  // A DPI that no monitor has (0 from a call that failed, a negative value) reads as 96.
  constexpr explicit TDpiScale(int dpi) : dpi_(dpi > 0 ? dpi : kDesignDpi) {}

  constexpr int Dpi() const { return dpi_; }

  // `design` units in pixels at this DPI, to the nearest pixel (halves away from zero).
  constexpr int Pixels(int design) const { return Rescale(design, dpi_, kDesignDpi); }

  // A LOGFONT height at this DPI: the sign (character or cell height) is kept,
  // and a font of any size stays at least one pixel high (0 would ask GDI for its default).
  constexpr int FontHeight(int design) const {
    const int height = Pixels(design);
    if (design != 0 && height == 0) return design < 0 ? -1 : 1;
    return height;
  }

  // `pixels` laid out at the DPI `from` taken to this DPI (the re-layout after a DPI change).
  constexpr int FromDpi(int pixels, int from) const {
    return Rescale(pixels, dpi_, from > 0 ? from : kDesignDpi);
  }

  constexpr bool operator==(const TDpiScale&) const = default;

 private:
  // value * to / from, rounded as MulDiv rounds; 64-bit in between, so no size overflows.
  static constexpr int Rescale(int value, int to, int from) {
    const std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
    const std::int64_t rounded = (magnitude * to * 2 + from) / (static_cast<std::int64_t>(from) * 2);
    return static_cast<int>(value < 0 ? -rounded : rounded);
  }

  int dpi_ = kDesignDpi;
};
