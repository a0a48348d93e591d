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
constexpr int kLabelReach = 2000;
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

UniqueGdiObject MakeFont(int height, bool bold, const wchar_t* face) {
  return UniqueGdiObject(::CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : 0, FALSE, FALSE, FALSE,
                                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                       kClearTypeNatural, DEFAULT_PITCH | FF_DONTCARE, face));
}

void DrawTextWithFont(HDC dc, const wchar_t* text, RECT area, const UniqueGdiObject& font, COLORREF colour) {
  SelectedObject selected(dc, font.Get());
  ::SetTextColor(dc, colour);
  ::DrawTextW(dc, text, -1, &area, DT_WORDBREAK);
}

// Draws a bitmap resource in its own size with the given raster operation.
void DrawBitmapResource(HDC dc, int id, int left, int top, DWORD rasterOperation) {
  UniqueGdiObject bitmap(::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)));
  if (!bitmap) return;
  BITMAP info = {};
  ::GetObjectW(bitmap.Get(), sizeof(info), &info);
  UniqueMemoryDc memory(::CreateCompatibleDC(dc));
  if (!memory) return;
  SelectedObject selected(memory.Get(), bitmap.Get());
  ::BitBlt(dc, left, top, info.bmWidth, info.bmHeight, memory.Get(), 0, 0, rasterOperation);
}

// Says that a resume would not end, or else which hotkey combination another
// program holds, when one does.
void DrawWarning(HDC dc, const RECT& client) {
  const wchar_t* warning = LingeringResumeText();
  if (warning == nullptr) warning = HotkeyWarningText();
  if (warning == nullptr) return;
  RECT band{kWarningInset, kWarningTop, client.right - kWarningInset, kWarningBottom};
  {
    UniqueGdiObject brush(::CreateSolidBrush(kWarningAmber));
    ::FillRect(dc, &band, static_cast<HBRUSH>(brush.Get()));
  }
  DrawTextWithFont(dc, warning, RECT{band.left + 4, band.top + 1, band.right - 4, band.bottom},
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
  DrawBitmapResource(dc, IDB_BANNER, 12, 290, SRCCOPY);

  for (const Label& label : kLabels) {
    RECT area{label.left, label.top, label.left + kLabelReach, label.top + kLabelReach};
    DrawTextWithFont(dc, label.text, area, MakeFont(label.height, label.bold, label.face), label.colour);
  }
  DrawTextWithFont(dc, kExplanation, RECT{20, 150, 424, 444}, MakeFont(15, false, L"Microsoft Sans Serif"),
                   kWhite);
  DrawWarning(dc, client);
  ::EndPaint(window, &paint);
}

}  // namespace ql
