// The explorer look for QL's window and buttons, through uxtheme.dll bound
// from the system folder (never a copy of that name beside QL).
#pragma once

#include <windows.h>

namespace ql {

// SetWindowTheme(window, "explorer.exe"); nothing on a Windows without themes.
void ApplyExplorerTheme(HWND window);

}  // namespace ql
