#include "ui/controls/image_list.h"

#include <vector>

#include "base/unique_handle.h"
#include "ui/controls/control.h"

TImageList::TImageList(TComponent* owner, const TImageListArgs& args)
    : TComponent(owner), designWidth_(args.width), designHeight_(args.height) {
  SetName(args.name);
  // A list owned by a form (or any control) has its pictures at that scale.
  const auto* control = dynamic_cast<const TControl*>(owner);
  const TDpiScale scale = control ? control->Scale() : TDpiScale();
  width_ = scale.Pixels(designWidth_);
  height_ = scale.Pixels(designHeight_);
  handle_ = ImageList_Create(width_, height_, ILC_COLOR32 | ILC_MASK, 0, 16);
}

TImageList::~TImageList() {
  if (handle_) ImageList_Destroy(handle_);
}

int TImageList::Count() const { return handle_ ? ImageList_GetImageCount(handle_) : 0; }

int TImageList::AddIcon(HICON icon) {
  if (!handle_ || !icon) return -1;
  return ImageList_ReplaceIcon(handle_, -1, icon);
}

void TImageList::ChangeScale(const TDpiScale& scale) {
  const int width = scale.Pixels(designWidth_);
  const int height = scale.Pixels(designHeight_);
  if (!handle_ || (width == width_ && height == height_)) return;
  // A new size empties the list: the pictures are taken out first and put back in order.
  std::vector<TIconHandle> pictures;
  for (int i = 0; i < Count(); ++i) pictures.emplace_back(ImageList_GetIcon(handle_, i, ILD_NORMAL));
  if (!ImageList_SetIconSize(handle_, width, height)) return;
  width_ = width;
  height_ = height;
  // Every index is there first, so a picture that cannot be copied leaves an empty place, not a shift.
  ImageList_SetImageCount(handle_, static_cast<UINT>(pictures.size()));
  for (size_t i = 0; i < pictures.size(); ++i)
    if (pictures[i]) ImageList_ReplaceIcon(handle_, static_cast<int>(i), pictures[i].Get());
}
