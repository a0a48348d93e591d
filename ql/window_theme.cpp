#include "ql/window_theme.h"

#include "base/system_library.h"
#include "ql/handles.h"

namespace ql {

namespace {

using SetWindowThemeCall = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);

// Bound at the first use and kept for the life of the process.
SetWindowThemeCall SetWindowThemeEntry() {
  static UniqueModule uxtheme(LoadSystemLibrary(L"uxtheme.dll"));
  static SetWindowThemeCall entry = uxtheme ? reinterpret_cast<SetWindowThemeCall>(reinterpret_cast<void*>(
                                                  ::GetProcAddress(uxtheme.Get(), "SetWindowTheme")))
                                            : nullptr;
  return entry;
}

}  // namespace

void ApplyExplorerTheme(HWND window) {
  if (SetWindowThemeCall setWindowTheme = SetWindowThemeEntry())
    setWindowTheme(window, L"explorer.exe", nullptr);
}

}  // namespace ql
