// Painting of the information panel.
#include "ql/handles.h"
#include "ql/hotkey_warning.h"
#include "ql/info_window.h"
#include "ql/lingering_resume.h"
#include "ql/resource.h"

namespace ql {

namespace {

constexpr COLORREF kPanelGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr DWORD kClearTypeNatural = 6;  // CLEARTYPE_NATURAL_QUALITY
// Places and sizes below are design units: pixels at 96 dpi.
constexpr int kLabelReach = 2000;
constexpr int kBannerTop = 290;
// The warning band between the version line and the explanation, in a colour
// that stands out from the grey panel.
constexpr COLORREF kWarningAmber = RGB(255, 204, 0);
constexpr int kWarningTop = 126;
constexpr int kWarningBottom = 150;
constexpr int kWarningInset = 8;

constexpr wchar_t kMakerLine[] =
    L"\u00A9 2013 Corvanti Sp \u2014 first aid for Windows when nothing else answers";
constexpr wchar_t kExplanation[] =
    L"If your computer locks up or becomes unresponsive and find that Windows Task Manager cannot help you "
    L"and you are ready to press the reset button then Quellon may help you recover the system and possibly "
    L"let you save your work as well.\n\n"
    L"In case of emergency, press ALT+CTRL+WIN+HOME to activate Quellon emergency task manager. Note that "
    L"Quellon is not guaranteed to work and should be used as a last recourse only.";

struct Label {
  const wchar_t* text;
  int left;
  int top;
  const wchar_t* face;
  int height;
  bool bold;
  COLORREF colour;
};

constexpr Label kLabels[] = {
    {kMakerLine, 20, 358, L"Arial", 11, false, kWhite},
    {L"Quellon", 108, 10, L"Arial Black", 60, true, kBlack},  // shadow
    {L"Quellon", 112, 7, L"Arial Black", 60, true, kWhite},
    {L"Emergency Task Manager", 112, 65, L"Segoe UI, Arial", 24, true, kWhite},
    {L"version 1.01 - build 101.31216", 112, 108, L"Segoe UI, Tahoma, Arial", 14, true, kWhite},
};

// A design rectangle in the window's pixels.
RECT Scaled(const TDpiScale& scale, int left, int top, int right, int bottom) {
  return RECT{scale.Pixels(left), scale.Pixels(top), scale.Pixels(right), scale.Pixels(bottom)};
}

UniqueGdiObject MakeFont(int height, bool bold, const wchar_t* face) {
  return UniqueGdiObject(::CreateFontW(
      InfoWindowScale().FontHeight(height), 0, 0, 0, bold ? FW_BOLD : 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, kClearTypeNatural, DEFAULT_PITCH | FF_DONTCARE, face));
}

void DrawTextWithFont(HDC dc, const wchar_t* text, RECT area, const UniqueGdiObject& font, COLORREF colour) {
  SelectedObject selected(dc, font.Get());
  ::SetTextColor(dc, colour);
  ::DrawTextW(dc, text, -1, &area, DT_WORDBREAK);
}

// Draws a bitmap resource at its own size in design units (stretched at a higher
// DPI) with the given raster operation.
void DrawBitmapResource(HDC dc, int id, int left, int top, DWORD rasterOperation) {
  UniqueGdiObject bitmap(::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)));
  if (!bitmap) return;
  BITMAP info = {};
  ::GetObjectW(bitmap.Get(), sizeof(info), &info);
  UniqueMemoryDc memory(::CreateCompatibleDC(dc));
  if (!memory) return;
  SelectedObject selected(memory.Get(), bitmap.Get());
  const TDpiScale scale = InfoWindowScale();
  if (scale.Dpi() == kDesignDpi) {
    ::BitBlt(dc, left, top, info.bmWidth, info.bmHeight, memory.Get(), 0, 0, rasterOperation);
    return;
  }
  // Averaged pixels where the picture is enlarged, not repeated ones.
  ::SetStretchBltMode(dc, HALFTONE);
  ::SetBrushOrgEx(dc, 0, 0, nullptr);
  ::StretchBlt(dc, scale.Pixels(left), scale.Pixels(top), scale.Pixels(info.bmWidth),
               scale.Pixels(info.bmHeight), memory.Get(), 0, 0, info.bmWidth, info.bmHeight, rasterOperation);
}

// Says that a resume would not end, or else which hotkey combination another
// program holds, when one does.
void DrawWarning(HDC dc, const RECT& client) {
  const wchar_t* warning = LingeringResumeText();
  if (warning == nullptr) warning = HotkeyWarningText();
  if (warning == nullptr) return;
  const TDpiScale scale = InfoWindowScale();
  RECT band{scale.Pixels(kWarningInset), scale.Pixels(kWarningTop),
            client.right - scale.Pixels(kWarningInset), scale.Pixels(kWarningBottom)};
  {
    UniqueGdiObject brush(::CreateSolidBrush(kWarningAmber));
    ::FillRect(dc, &band, static_cast<HBRUSH>(brush.Get()));
  }
  DrawTextWithFont(dc, warning,
                   RECT{band.left + scale.Pixels(4), band.top + scale.Pixels(1), band.right - scale.Pixels(4),
                        band.bottom},
                   MakeFont(11, false, L"Segoe UI, Arial"), kBlack);
}

}  // namespace

void PaintInfoWindow(HWND window) {
  PAINTSTRUCT paint = {};
  HDC dc = ::BeginPaint(window, &paint);
  RECT client = {};
  ::GetClientRect(window, &client);

  ::SetBkColor(dc, kPanelGrey);
  ::SetBkMode(dc, TRANSPARENT);
  {
    UniqueGdiObject brush(::CreateSolidBrush(kPanelGrey));
    ::FillRect(dc, &client, static_cast<HBRUSH>(brush.Get()));
  }
  // SRCPAINT: the logo's black ground lets the grey show through.
  DrawBitmapResource(dc, IDB_LOGO, 20, 20, SRCPAINT);
  DrawBitmapResource(dc, IDB_BANNER, 12, kBannerTop, SRCCOPY);

  const TDpiScale scale = InfoWindowScale();
  for (const Label& label : kLabels) {
    RECT area = Scaled(scale, label.left, label.top, label.left + kLabelReach, label.top + kLabelReach);
    DrawTextWithFont(dc, label.text, area, MakeFont(label.height, label.bold, label.face), label.colour);
  }
  // Clipped above the banner: a face with wider letters than designed for wraps into more lines.
  DrawTextWithFont(dc, kExplanation, Scaled(scale, 20, 150, 424, kBannerTop - 2),
                   MakeFont(15, false, L"Microsoft Sans Serif"), kWhite);
  DrawWarning(dc, client);
  ::EndPaint(window, &paint);
}

}  // namespace ql
