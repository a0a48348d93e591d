#pragma once
// An etched line along the top edge of its bounds.

#include "ui/controls/control.h"

struct TBevelArgs {
  TControlArgs control{};
};

class TBevel : public TGraphicControl {
 public:
  TBevel(TComponent* owner, const TBevelArgs& args);
  QUELLON_CLASS_INFO(TBevel, TGraphicControl)
  void Paint(HDC dc) override;
};
