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

bool TButton::OnReflectedCommand(WORD code) {
  if (code != BN_CLICKED) return false;
  Click();
  return true;
}
