/*
 * Ties a GDI object's life to a C++ object: destruction and move assignment go through Reset,
 * which deletes what was held, and a move leaves its source empty.
 */
#pragma once
// Owning handles of GDI objects: move-only, deleted exactly once.

#include <windows.h>

#include <utility>

template <typename Handle>
class TGdiObject {
 public:
  TGdiObject() = default;
  // Takes ownership, so the caller must not delete the handle.
  explicit TGdiObject(Handle handle) : handle_(handle) {}
  ~TGdiObject() { Reset(); }
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;
  TGdiObject(TGdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  TGdiObject& operator=(TGdiObject&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, nullptr));
    return *this;
  }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Deletes the held object (if any) and takes `handle`.
  void Reset(Handle handle = nullptr) {
    // `handle` must not be the one already held, which would be deleted and then kept.
    if (handle_) DeleteObject(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

using TFontHandle = TGdiObject<HFONT>;
using TBrushHandle = TGdiObject<HBRUSH>;
using TBitmapHandle = TGdiObject<HBITMAP>;
