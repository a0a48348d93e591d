#pragma once
// The one move-only owner of Win32 handles for both programs: every path closes
// each handle exactly once, and a moved-from owner holds nothing.

#include <windows.h>

#include <utility>

// `Traits` gives the handle type, its "none" value and its close function.
template <typename Traits>
class TUniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  TUniqueHandle() = default;
  explicit TUniqueHandle(Handle handle) : handle_(handle) {}
  ~TUniqueHandle() { Reset(); }
  TUniqueHandle(const TUniqueHandle&) = delete;
  TUniqueHandle& operator=(const TUniqueHandle&) = delete;
  TUniqueHandle(TUniqueHandle&& other) noexcept : handle_(other.Release()) {}
  TUniqueHandle& operator=(TUniqueHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }

  Handle Get() const { return handle_; }
  // Null and the type's "none" value both count as no handle.
  bool Valid() const { return handle_ != Traits::None() && handle_ != Handle{}; }
  explicit operator bool() const { return Valid(); }
  // Address for out-parameters of Win32 calls; closes what is held first.
  Handle* Put() {
    Reset();
    return &handle_;
  }
  Handle Release() { return std::exchange(handle_, Traits::None()); }
  void Reset(Handle handle = Traits::None()) {
    if (Valid()) Traits::Close(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = Traits::None();
};

// Traits of a handle whose "none" is null, closed by `CloseCall` (a plain
// function of ours: the address of an imported Win32 entry is no constant).
template <typename H, void (*CloseCall)(H)>
struct TNullHandleTraits {
  using Handle = H;
  static Handle None() { return nullptr; }
  static void Close(Handle h) { CloseCall(h); }
};

inline void CloseKernelHandle(HANDLE h) { CloseHandle(h); }
inline void CloseRegKey(HKEY key) { RegCloseKey(key); }
inline void FreeLoadedModule(HMODULE module) { FreeLibrary(module); }
inline void DestroyIconHandle(HICON icon) { DestroyIcon(icon); }
inline void CloseDesktopHandle(HDESK desktop) { CloseDesktop(desktop); }
inline void DeleteMemoryDc(HDC dc) { DeleteDC(dc); }
template <typename H>
void DeleteGdiObject(H object) {
  DeleteObject(object);
}

struct TSnapshotHandleTraits {
  using Handle = HANDLE;
  static Handle None() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { CloseHandle(h); }
};

// Process, token, thread and mutex handles.
using TKernelHandle = TUniqueHandle<TNullHandleTraits<HANDLE, CloseKernelHandle>>;
// Tool-help snapshots and files, whose "none" is INVALID_HANDLE_VALUE.
using TSnapshotHandle = TUniqueHandle<TSnapshotHandleTraits>;
using TRegKey = TUniqueHandle<TNullHandleTraits<HKEY, CloseRegKey>>;
using TModule = TUniqueHandle<TNullHandleTraits<HMODULE, FreeLoadedModule>>;
using TIconHandle = TUniqueHandle<TNullHandleTraits<HICON, DestroyIconHandle>>;
using TDesktopHandle = TUniqueHandle<TNullHandleTraits<HDESK, CloseDesktopHandle>>;
// A DC made by CreateCompatibleDC (deleted, never released).
using TMemoryDc = TUniqueHandle<TNullHandleTraits<HDC, DeleteMemoryDc>>;
// GDI objects of any kind (fonts, brushes, bitmaps), deleted with DeleteObject.
template <typename H>
using TGdiObject = TUniqueHandle<TNullHandleTraits<H, DeleteGdiObject<H>>>;
using TFontHandle = TGdiObject<HFONT>;
using TBrushHandle = TGdiObject<HBRUSH>;
using TBitmapHandle = TGdiObject<HBITMAP>;
