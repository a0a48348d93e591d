/*
 * Wraps the Windows multi-line edit control. The text lives in the window: the constructor puts it
 * there once the window exists, and Text reads it back. WndProc lets the base class handle a
 * message first and then adds to the outcome.
 */
#include "ui/controls/memo.h"

#include "base/utf8_text.h"

TMemo::TMemo(TComponent* owner, const TMemoArgs& args) : TWinControl(owner) {
  TWinControl* parent = ResolveParent(args.control);
  // Without ES_AUTOHSCROLL long lines wrap at the edge; ES_WANTRETURN lets Enter start a new line
  // in a dialog.
  DWORD style = WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  if (args.readOnly) style |= ES_READONLY;
  if (args.verticalScrollBar) style |= WS_VSCROLL;
  if (args.tabStop) style |= WS_TABSTOP;
  CreateHandle({.className = L"EDIT",
                .style = style,
                .exStyle = args.border ? static_cast<DWORD>(WS_EX_CLIENTEDGE) : 0,
                .bounds = args.control.bounds,
                .parent = parent ? parent->Handle() : nullptr});
  ApplyArgs(args.control);
  SetText(args.text);
}

std::string TMemo::Text() const {
  if (!Handle()) return TWinControl::Text();
  // Room for the closing null, which the resize drops again: "abc" takes 4 characters and ends as
  // 3.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(Handle())) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()))));
  return NarrowToUtf8(text);
}

LRESULT TMemo::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONUP: {
      LRESULT result = TWinControl::WndProc(message, wParam, lParam);
      Click();
      return result;
    }
    case WM_GETDLGCODE: {
      // Tab moves to the next control instead of into the text.
      LRESULT code = TWinControl::WndProc(message, wParam, lParam);
      auto* key = reinterpret_cast<MSG*>(lParam);
      // lParam is null when the query is not about a certain key; the code then stays as it is.
      if (key && key->message == WM_KEYDOWN && key->wParam == VK_TAB)
        code &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
      return code;
    }
    default:
      return TWinControl::WndProc(message, wParam, lParam);
  }
}

HBRUSH TMemo::CtlColor(HDC dc) {
  SetTextColor(dc, ColorToRGB(Font().color));
  SetBkColor(dc, ColorToRGB(Color()));
  return BackgroundBrush();
}
