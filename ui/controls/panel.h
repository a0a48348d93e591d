#pragma once
// A plain container with a background colour and an optional frame width.

#include "ui/controls/win_control.h"

struct TPanelArgs {
  TControlArgs control{};
  int borderWidth = 0;
};

class TPanel : public TWinControl {
 public:
  TPanel(TComponent* owner, const TPanelArgs& args);
  QUELLON_CLASS_INFO(TPanel, TWinControl)
};
