#pragma once
// A list of small pictures (16 x 16 by default) for list views.

#include <windows.h>

// commctrl.h needs windows.h first.
#include <commctrl.h>

#include "core/component.h"

struct TImageListArgs {
  std::string name{};
  int width = 16;
  int height = 16;
};

class TImageList : public TComponent {
 public:
  TImageList(TComponent* owner, const TImageListArgs& args = {});
  ~TImageList() override;
  QUELLON_CLASS_INFO(TImageList, TComponent)

  HIMAGELIST Handle() const { return handle_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const;
  // Adds a copy of `icon` (the caller keeps it); the new index, or -1.
  int AddIcon(HICON icon);

 private:
  HIMAGELIST handle_ = nullptr;
  int width_ = 16;
  int height_ = 16;
};
