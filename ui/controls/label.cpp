/*
 * Measures and paints a caption with the same font and the same text flags, so that an auto-sized
 * label is as large as what it draws. A change of text or font ends in AdjustSize, which sets the
 * bounds that Paint then reads.
 */
#include "ui/controls/label.h"

#include "base/utf8_text.h"
#include "base/dc_guards.h"

namespace {
constexpr UINT kTextFormat = DT_LEFT | DT_EXPANDTABS | DT_NOCLIP;
}

TLabel::TLabel(TComponent* owner, const TLabelArgs& args)
    : TGraphicControl(owner), transparent_(args.transparent), autoSize_(args.autoSize) {
  TControl::SetText(args.caption);
  ApplyArgs(args.control);
  AdjustSize();
}

void TLabel::SetText(const std::string& text) {
  // The old area is marked before the bounds can shrink away from it.
  Invalidate();
  TControl::SetText(text);
  AdjustSize();
}

void TLabel::FontChanged() {
  fontHandle_ = CreateFontFromSpec(Font(), Scale());
  AdjustSize();
}

void TLabel::AdjustSize() {
  // Until FontChanged has made a font there is nothing to measure with; it measures again
  // afterwards.
  if (!autoSize_ || !fontHandle_) return;
  RECT extent{0, 0, 0, 0};
  {
    TWindowDc screen(nullptr);
    TSelectedObject font(screen.Get(), fontHandle_.Get());
    std::wstring text = WidenUtf8(Caption());
    DrawTextW(screen.Get(), text.c_str(), static_cast<int>(text.size()), &extent, kTextFormat | DT_CALCRECT);
  }
  SetBounds(Left(), Top(), extent.right, extent.bottom);
}

void TLabel::Paint(HDC dc) {
  RECT area{Left(), Top(), Left() + Width(), Top() + Height()};
  if (!transparent_) {
    TBrushHandle background(CreateSolidBrush(ColorToRGB(Color())));
    FillRect(dc, &area, background.Get());
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, Enabled() ? ColorToRGB(Font().color) : GetSysColor(COLOR_GRAYTEXT));
  TSelectedObject font(dc, fontHandle_.Get());
  std::wstring text = WidenUtf8(Caption());
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, kTextFormat);
}
