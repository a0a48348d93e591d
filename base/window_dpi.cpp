#include "base/window_dpi.h"

#include "base/dpi_scale.h"
#include "base/system_library.h"

namespace {

using TGetDpiForWindow = UINT(WINAPI*)(HWND);
using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using TGetSystemMetricsForDpi = int(WINAPI*)(int, UINT);
using TGetProcessDpiAwareness = HRESULT(WINAPI*)(HANDLE, int*);

constexpr int kEffectiveDpi = 0;     // MDT_EFFECTIVE_DPI
constexpr int kPerMonitorAware = 2;  // PROCESS_PER_MONITOR_DPI_AWARE

// user32 is loaded in every GUI program, from the system folder.
FARPROC User32Entry(const char* name) { return ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name); }

template <typename Fn>
Fn AsEntry(FARPROC entry) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(entry));
}

// The monitor's DPI call, only for a program that Windows lets draw per monitor
// (8.1): a program of the system DPI is stretched by Windows on another
// monitor, and drawing at that monitor's DPI as well would scale it twice.
TGetDpiForMonitor MonitorDpiCall() {
  // shcore is not among the DLLs Windows always takes from its own folder:
  // loaded once by full path, and kept for the rest of the process.
  static const TGetDpiForMonitor call = []() -> TGetDpiForMonitor {
    HMODULE shcore = LoadSystemLibrary(L"shcore.dll");
    if (!shcore) return nullptr;
    const auto awareness = AsEntry<TGetProcessDpiAwareness>(::GetProcAddress(shcore, "GetProcessDpiAwareness"));
    int mode = 0;
    if (!awareness || FAILED(awareness(nullptr, &mode)) || mode != kPerMonitorAware) return nullptr;
    return AsEntry<TGetDpiForMonitor>(::GetProcAddress(shcore, "GetDpiForMonitor"));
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
