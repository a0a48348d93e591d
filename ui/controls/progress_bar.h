#pragma once
// A progress bar over the range 0..Max.

#include "ui/controls/win_control.h"

struct TProgressBarArgs {
  TControlArgs control{};
  int max = 100;
};

class TProgressBar : public TWinControl {
 public:
  TProgressBar(TComponent* owner, const TProgressBarArgs& args);
  QUELLON_CLASS_INFO(TProgressBar, TWinControl)

  int Max() const { return max_; }
  // The position last set, as it was given (the bar itself shows it clamped to 0..Max).
  int Position() const { return position_; }
  // Moves the bar; values outside 0..Max are passed on as they come.
  void SetPosition(int position);

 private:
  int max_ = 100;
  int position_ = 0;
};
