#pragma once
// A push button; '&' in the caption marks its access key (Alt+letter). While it
// has the focus it is the default button, so Enter presses it as Space does.

#include "ui/controls/win_control.h"

struct TButtonArgs {
  TControlArgs control{};
  std::string caption{};
  bool tabStop = true;
};

class TButton : public TWinControl {
 public:
  TButton(TComponent* owner, const TButtonArgs& args);
  QUELLON_CLASS_INFO(TButton, TWinControl)

  // Presses the button as a click would (raises OnClick when enabled).
  void PerformClick();

 protected:
  bool OnReflectedCommand(WORD code) override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
