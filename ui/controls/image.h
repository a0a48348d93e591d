#pragma once
// A bitmap painted by the parent; transparent: the colour of the bottom-left
// pixel is left out. The bitmap's own size counts as design units: it is drawn
// stretched to that size at the control's scale.

#include "base/unique_handle.h"
#include "ui/controls/control.h"

struct TImageArgs {
  TControlArgs control{};
  bool transparent = true;
  bool autoSize = true;  // the bounds follow the picture's size
};

class TImage : public TGraphicControl {
 public:
  TImage(TComponent* owner, const TImageArgs& args);
  QUELLON_CLASS_INFO(TImage, TGraphicControl)

  // Takes the picture (e.g. LoadImageW of a bitmap resource); an empty handle clears it.
  void SetPicture(TBitmapHandle picture);
  HBITMAP Picture() const { return picture_.Get(); }
  void Paint(HDC dc) override;
  void ChangeScale(int fromDpi) override;

 private:
  // With autoSize: the bounds take the picture's size at the control's scale.
  void FitPicture();

  TBitmapHandle picture_;
  bool transparent_ = true;
  bool autoSize_ = true;
};
