#include "resume/hidden_taskbar.h"

// Asynchronous both ways: the taskbar's process may be one of the suspended
// ones, and a synchronous show or hide would wait for it for ever.

void THiddenTaskbar::Hide() {
  HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
  if (!taskbar) return;
  ShowWindowAsync(taskbar, SW_HIDE);
  taskbar_ = taskbar;
}

void THiddenTaskbar::Show() noexcept {
  if (!taskbar_) return;
  ShowWindowAsync(taskbar_, SW_SHOWNA);
  taskbar_ = nullptr;
}
