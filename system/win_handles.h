#pragma once
// Move-only owners of the Win32 handles the system helpers open, so every path
// closes each handle exactly once.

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

struct TKernelHandleTraits {
  using Handle = HANDLE;
  static Handle None() { return nullptr; }
  static void Close(Handle h) { CloseHandle(h); }
};
struct TSnapshotHandleTraits {
  using Handle = HANDLE;
  static Handle None() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { CloseHandle(h); }
};
struct TRegKeyTraits {
  using Handle = HKEY;
  static Handle None() { return nullptr; }
  static void Close(Handle h) { RegCloseKey(h); }
};
struct TModuleTraits {
  using Handle = HMODULE;
  static Handle None() { return nullptr; }
  static void Close(Handle h) { FreeLibrary(h); }
};
struct TIconTraits {
  using Handle = HICON;
  static Handle None() { return nullptr; }
  static void Close(Handle h) { DestroyIcon(h); }
};

// Process, token and thread handles.
using TKernelHandle = TUniqueHandle<TKernelHandleTraits>;
// Tool-help snapshots and files, whose "none" is INVALID_HANDLE_VALUE.
using TSnapshotHandle = TUniqueHandle<TSnapshotHandleTraits>;
using TRegKey = TUniqueHandle<TRegKeyTraits>;
using TModule = TUniqueHandle<TModuleTraits>;
using TIconHandle = TUniqueHandle<TIconTraits>;
