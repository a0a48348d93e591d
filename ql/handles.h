// Move-only owners of the kernel, registry and GDI handles QL holds, so every
// handle is closed once on every path.
#pragma once

#include <windows.h>

#include <utility>

namespace ql {

// Owns a handle of type H and closes it with Close when it is a valid one.
template <typename H, auto Close, auto Invalid>
class UniqueOwner {
 public:
  UniqueOwner() = default;
  explicit UniqueOwner(H handle) : handle_(handle) {}
  UniqueOwner(const UniqueOwner&) = delete;
  UniqueOwner& operator=(const UniqueOwner&) = delete;
  UniqueOwner(UniqueOwner&& other) noexcept : handle_(std::exchange(other.handle_, Invalid())) {}
  UniqueOwner& operator=(UniqueOwner&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, Invalid()));
    return *this;
  }
  ~UniqueOwner() { Reset(); }

  H Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Invalid() && handle_ != H{}; }
  void Reset(H handle = Invalid()) {
    if (*this) Close(handle_);
    handle_ = handle;
  }
  // Where an API writes the handle it opens; the previous one is closed first.
  H* Receive() {
    Reset();
    return &handle_;
  }

 private:
  H handle_ = Invalid();
};

inline HANDLE NullHandle() { return nullptr; }
inline HANDLE InvalidHandle() { return INVALID_HANDLE_VALUE; }
inline void CloseKernelHandle(HANDLE h) { ::CloseHandle(h); }
inline HKEY NullKey() { return nullptr; }
inline void CloseKey(HKEY key) { ::RegCloseKey(key); }
inline HDESK NullDesktop() { return nullptr; }
inline void CloseDesktopHandle(HDESK desktop) { ::CloseDesktop(desktop); }
inline HGDIOBJ NullGdiObject() { return nullptr; }
inline void DeleteGdiObject(HGDIOBJ object) { ::DeleteObject(object); }
inline HDC NullDc() { return nullptr; }
inline void DeleteMemoryDc(HDC dc) { ::DeleteDC(dc); }
inline HMODULE NullModule() { return nullptr; }
inline void ReleaseModule(HMODULE module) { ::FreeLibrary(module); }

// Kernel handles whose failure value is null (processes, threads, mutexes).
using UniqueHandle = UniqueOwner<HANDLE, CloseKernelHandle, NullHandle>;
// Tool-help snapshots, whose failure value is INVALID_HANDLE_VALUE.
using UniqueSnapshot = UniqueOwner<HANDLE, CloseKernelHandle, InvalidHandle>;
using UniqueKey = UniqueOwner<HKEY, CloseKey, NullKey>;
using UniqueDesktop = UniqueOwner<HDESK, CloseDesktopHandle, NullDesktop>;
using UniqueGdiObject = UniqueOwner<HGDIOBJ, DeleteGdiObject, NullGdiObject>;
using UniqueMemoryDc = UniqueOwner<HDC, DeleteMemoryDc, NullDc>;
using UniqueModule = UniqueOwner<HMODULE, ReleaseModule, NullModule>;

// Selects a GDI object into a device context and puts the previous one back.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() {
    if (previous_ != nullptr && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace ql
