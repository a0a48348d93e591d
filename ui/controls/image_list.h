#pragma once
// A list of small pictures (16 x 16 design units by default) for list views.
// Its pictures have the size of its design size at its owner's scale (24 x 24
// at 144 dpi for a list on a form).

#include <windows.h>

// commctrl.h needs windows.h first.
#include <commctrl.h>

#include "base/dpi_scale.h"
#include "core/component.h"

struct TImageListArgs {
  std::string name{};
  int width = 16;  // design units
  int height = 16;
};

class TImageList : public TComponent {
 public:
  TImageList(TComponent* owner, const TImageListArgs& args = {});
  ~TImageList() override;
  QUELLON_CLASS_INFO(TImageList, TComponent)

  HIMAGELIST Handle() const { return handle_; }
  // The size of its pictures in pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const;
  // Adds a copy of `icon` (the caller keeps it); the new index, or -1.
  int AddIcon(HICON icon);
  // Gives the pictures the design size at `scale`. The list stays the same list
  // with the same indices; the pictures it holds are drawn anew at the new size
  // until their owner puts sharper ones in their place.
  void ChangeScale(const TDpiScale& scale);

 private:
  HIMAGELIST handle_ = nullptr;
  int designWidth_ = 16;
  int designHeight_ = 16;
  int width_ = 16;
  int height_ = 16;
};
