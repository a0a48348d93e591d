#include "base/window_dpi.h"

#include "base/dpi_scale.h"
#include "base/system_library.h"

namespace {

using TGetDpiForWindow = UINT(WINAPI*)(HWND);
using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using TGetSystemMetricsForDpi = int(WINAPI*)(int, UINT);

constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

// user32 is loaded in every GUI program, from the system folder.
FARPROC User32Entry(const char* name) { return ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name); }

template <typename Fn>
Fn AsEntry(FARPROC entry) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(entry));
}

TGetDpiForMonitor MonitorDpiCall() {
  // shcore is not among the DLLs Windows always takes from its own folder:
  // loaded once by full path, and kept for the rest of the process.
  static const TGetDpiForMonitor call = [] {
    HMODULE shcore = LoadSystemLibrary(L"shcore.dll");
    return shcore ? AsEntry<TGetDpiForMonitor>(::GetProcAddress(shcore, "GetDpiForMonitor")) : nullptr;
  }();
  return call;
}

}  // namespace

int ScreenDpi() {
  HDC screen = ::GetDC(nullptr);
  if (!screen) return kDesignDpi;
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

int DpiOfWindow(HWND window) {
  if (!window) return ScreenDpi();
  static const auto getDpiForWindow = AsEntry<TGetDpiForWindow>(User32Entry("GetDpiForWindow"));
  if (getDpiForWindow) {
    if (const UINT dpi = getDpiForWindow(window); dpi > 0) return static_cast<int>(dpi);
  }
  if (const TGetDpiForMonitor getDpiForMonitor = MonitorDpiCall()) {
    UINT x = 0, y = 0;
    HMONITOR monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    if (monitor && SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)) && y > 0)
      return static_cast<int>(y);
  }
  return ScreenDpi();
}

int SmallIconSizeForDpi(int dpi) {
  static const auto metricsForDpi = AsEntry<TGetSystemMetricsForDpi>(User32Entry("GetSystemMetricsForDpi"));
  if (metricsForDpi) {
    if (const int size = metricsForDpi(SM_CXSMICON, static_cast<UINT>(dpi)); size > 0) return size;
  }
  return TDpiScale(dpi).Pixels(16);
}
