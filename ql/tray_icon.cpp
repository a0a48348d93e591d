#include "ql/tray_icon.h"

#include "base/window_dpi.h"
#include "ql/hotkey_warning.h"
#include "ql/resource.h"
#include "ql/text_buffer.h"

namespace ql {

HICON TrayIcon = nullptr;
UINT TaskbarCreatedMessage = 0;

namespace {

HINSTANCE IconInstance = nullptr;
int TrayIconSize = 0;

// TrayIcon at the size for the screen's DPI. Returns the icon it replaced, for
// the caller to destroy once the shell has the new one (the shell shows a copy
// of its own); null when nothing changed.
HICON ReplaceTrayIcon() {
  const int size = SmallIconSizeForDpi(ScreenDpi());
  if (TrayIcon && size == TrayIconSize) return nullptr;
  auto icon = static_cast<HICON>(
      ::LoadImageW(IconInstance, MAKEINTRESOURCEW(IDI_SMALL), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  if (!icon) return nullptr;
  HICON old = TrayIcon;
  TrayIcon = icon;
  TrayIconSize = size;
  return old;
}

}  // namespace

void LoadTrayIcon(HINSTANCE instance) {
  IconInstance = instance;
  if (HICON old = ReplaceTrayIcon()) ::DestroyIcon(old);
}

void RefreshTrayIcon(HWND window) {
  HICON old = ReplaceTrayIcon();
  if (!old) return;
  UpdateTrayTip(window);  // NIM_MODIFY carries the new icon
  ::DestroyIcon(old);
}

// The XP layout's size is 952 bytes in the shipped 32-bit program.
static_assert(sizeof(void*) != 4 || NOTIFYICONDATAW_V3_SIZE == 952);

NOTIFYICONDATAW TrayIconData(HWND window) {
  NOTIFYICONDATAW data = {};
  // The Windows XP layout: understood by every shell from XP on.
  data.cbSize = NOTIFYICONDATAW_V3_SIZE;
  data.hWnd = window;
  data.uID = kTrayIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = TrayIcon;
  CopyText(data.szTip, ARRAYSIZE(data.szTip), TrayTipText());
  return data;
}

namespace {

BOOL NotifyTrayIcon(HWND window, DWORD action) {
  NOTIFYICONDATAW data = TrayIconData(window);
  return ::Shell_NotifyIconW(action, &data);
}

}  // namespace

void UpdateTrayIcon(HWND window, bool add) { NotifyTrayIcon(window, add ? NIM_ADD : NIM_DELETE); }

void UpdateTrayTip(HWND window) { NotifyTrayIcon(window, NIM_MODIFY); }

UINT RegisterTaskbarCreatedMessage() {
  TaskbarCreatedMessage = ::RegisterWindowMessageW(L"TaskbarCreated");
  // An elevated QL gets no registered message from the user's shell unless it
  // lets it through; the call is bound at run time, as XP does not have it.
  using AllowMessageCall = BOOL(WINAPI*)(UINT message, DWORD flag);
  auto allowMessage = reinterpret_cast<AllowMessageCall>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "ChangeWindowMessageFilter")));
  constexpr DWORD kMessageFilterAdd = 1;  // MSGFLT_ADD
  if (TaskbarCreatedMessage != 0 && allowMessage != nullptr)
    allowMessage(TaskbarCreatedMessage, kMessageFilterAdd);
  return TaskbarCreatedMessage;
}

}  // namespace ql
