#pragma once
// The emergency window's colours: its own dark scheme, or the system's colours
// while a high-contrast theme is on. In the system's scheme the marked row is
// told apart by a bold font as well as by colour.

#include <optional>

#include "ui/graphics/color.h"

// Background of the window and of its panels, memo and list: a very dark green.
inline constexpr TColor WindowColor = 0x002500;

// The suspect line's text, and the background of the row of the process that
// used the most of the processors (a dark red; the selection keeps its own colours).
inline constexpr TColor SuspectColor = 0x50E6FF;
inline constexpr TColor MarkedRowColor = 0x1818A8;

struct TColorScheme {
  TColor background;   // the window, its panels, the memos and the list
  TColor buttonPanel;  // the panel behind the buttons
  TColor text;         // the version line, the introduction, the list, End process and Resume
  TColor suspectText;  // the suspect line (its meaning is in its words)
  std::optional<TColor> markedRowBackground;
  std::optional<TColor> markedRowText;  // not while the row is selected
  bool listBold;       // the list's own font
  bool markedRowBold;  // the marked row's font
};

inline constexpr TColorScheme OwnColors{WindowColor, WindowColor,    clWhite, SuspectColor,
                                        MarkedRowColor, std::nullopt, true,    false};
inline constexpr TColorScheme SystemColors{clWindow,     clBtnFace,   clWindowText, clWindowText,
                                           std::nullopt, clHighlight, false,        true};

// The scheme for the system's current setting.
const TColorScheme& CurrentColorScheme();
