#include "ui/controls/button.h"

TButton::TButton(TComponent* owner, const TButtonArgs& args) : TWinControl(owner) {
  TWinControl* parent = ResolveParent(args.control);
  CreateHandle({.className = L"BUTTON",
                .style = WS_CHILD | BS_PUSHBUTTON | (args.tabStop ? WS_TABSTOP : 0u),
                .bounds = args.control.bounds,
                .parent = parent ? parent->Handle() : nullptr});
  ApplyArgs(args.control);
  SetText(args.caption);
}

void TButton::PerformClick() {
  if (Enabled()) Click();
}

// The dialog navigation presses the focused button on Enter only when it is a
// default push button; dialogs switch that style with the focus, and so does this.
LRESULT TButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
    SendMessageW(Handle(), BM_SETSTYLE, message == WM_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  return TWinControl::WndProc(message, wParam, lParam);
}

bool TButton::OnReflectedCommand(WORD code) {
  if (code != BN_CLICKED) return false;
  Click();
  return true;
}
