#pragma once
// A line of text painted by the parent; transparent labels show what lies below.

#include "base/unique_handle.h"
#include "ui/controls/control.h"

struct TLabelArgs {
  TControlArgs control{};
  std::string caption{};
  bool transparent = true;
  bool autoSize = false;  // true: the bounds follow the caption's extent
};

class TLabel : public TGraphicControl {
 public:
  TLabel(TComponent* owner, const TLabelArgs& args);
  QUELLON_CLASS_INFO(TLabel, TGraphicControl)

  bool Transparent() const { return transparent_; }
  void SetText(const std::string& text) override;
  void Paint(HDC dc) override;

 protected:
  void FontChanged() override;

 private:
  void AdjustSize();
  bool transparent_ = true;
  bool autoSize_ = false;
  TFontHandle fontHandle_;
};
