// The whole activation on WM_HOTKEY: the sweep, resume on the private desktop
// and the watched wait, what resume's exit code asks for, and the hotkey armed
// again.
#pragma once

#include <windows.h>

namespace ql {

void RunActivation(HWND window);

}  // namespace ql
