#include "ui/controls/image_list.h"

TImageList::TImageList(TComponent* owner, const TImageListArgs& args)
    : TComponent(owner), width_(args.width), height_(args.height) {
  SetName(args.name);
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
