#include "ui/controls/label.h"

#include "ui/util/ansi_text.h"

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
  Invalidate();
  TControl::SetText(text);
  AdjustSize();
}

void TLabel::FontChanged() {
  fontHandle_ = CreateFontFromSpec(Font());
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!autoSize_ || !fontHandle_) return;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, fontHandle_.Get());
  RECT extent{0, 0, 0, 0};
  std::wstring text = WidenAnsi(Caption());
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent, kTextFormat | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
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
  HGDIOBJ old = SelectObject(dc, fontHandle_.Get());
  std::wstring text = WidenAnsi(Caption());
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, kTextFormat);
  SelectObject(dc, old);
}
