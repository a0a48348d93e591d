#include "ui/controls/panel.h"

TPanel::TPanel(TComponent* owner, const TPanelArgs& args) : TWinControl(owner) {
  TWinControl* parent = ResolveParent(args.control);
  SetBorderWidth(args.borderWidth);
  // WS_EX_CONTROLPARENT lets Tab and access keys reach the controls inside.
  CreateHandle({.style = WS_CHILD | WS_CLIPCHILDREN,
                .exStyle = WS_EX_CONTROLPARENT,
                .bounds = args.control.bounds,
                .parent = parent ? parent->Handle() : nullptr});
  ApplyArgs(args.control);
}
