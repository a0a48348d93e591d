#include "ui/controls/image.h"

#include "base/dc_guards.h"

TImage::TImage(TComponent* owner, const TImageArgs& args)
    : TGraphicControl(owner), transparent_(args.transparent), autoSize_(args.autoSize) {
  ApplyArgs(args.control);
}

void TImage::SetPicture(TBitmapHandle picture) {
  Invalidate();
  picture_ = std::move(picture);
  FitPicture();
  Invalidate();
}

void TImage::FitPicture() {
  BITMAP info{};
  if (autoSize_ && picture_ && GetObjectW(picture_.Get(), sizeof(info), &info))
    SetBounds(Left(), Top(), Scale().Pixels(info.bmWidth), Scale().Pixels(info.bmHeight));
}

void TImage::ChangeScale(int fromDpi) {
  TGraphicControl::ChangeScale(fromDpi);
  FitPicture();  // from the picture itself, not from bounds rounded twice
}

void TImage::Paint(HDC dc) {
  BITMAP info{};
  if (!picture_ || !GetObjectW(picture_.Get(), sizeof(info), &info)) return;
  TMemoryDc memory(CreateCompatibleDC(dc));
  if (!memory) return;
  HDC source = memory.Get();
  TSelectedObject picture(source, picture_.Get());
  const int width = Scale().Pixels(info.bmWidth);
  const int height = Scale().Pixels(info.bmHeight);
  if (transparent_) {
    // The picture's bottom-left pixel gives its transparent colour. gdi32's own
    // export: msimg32.dll, whose TransparentBlt forwards here, is not among the
    // DLLs Windows always takes from its own folder.
    COLORREF transparentColor = GetPixel(source, 0, info.bmHeight - 1);
    GdiTransparentBlt(dc, Left(), Top(), width, height, source, 0, 0, info.bmWidth, info.bmHeight,
                      transparentColor);
  } else {
    // Averaged, not dropped, pixels where the picture is enlarged or shrunk.
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, Left(), Top(), width, height, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  }
}
