#pragma once
// A multi-line edit control in the font and colours of the form resource.

#include "ui/controls/win_control.h"

struct TMemoArgs {
  TControlArgs control{};
  std::string text{};  // lines separated by CR LF
  bool border = false;
  bool readOnly = false;
  bool verticalScrollBar = false;
  bool tabStop = true;
};

class TMemo : public TWinControl {
 public:
  TMemo(TComponent* owner, const TMemoArgs& args);
  QUELLON_CLASS_INFO(TMemo, TWinControl)

  std::string Text() const override;

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  HBRUSH CtlColor(HDC dc) override;
};
