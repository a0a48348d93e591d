// The notification-area icon of QL.
#pragma once

#include <windows.h>
// windows.h first: shellapi.h builds on its types.
#include <shellapi.h>

namespace ql {

inline constexpr UINT kTrayIconId = 88838;
// Sent by the shell to the icon's window; lParam is the mouse message.
inline constexpr UINT kTrayCallbackMessage = WM_USER + 444;

// Icon 108 at the size of a small icon for the screen's DPI (the notification
// area's), shown in the notification area; null before LoadTrayIcon.
extern HICON TrayIcon;

// Loads TrayIcon from `instance` at the size for the screen's DPI, from the
// picture drawn for that size; keeps the icon it had when none can be loaded.
void LoadTrayIcon(HINSTANCE instance);

// After a DPI change: loads the icon at the new size, if it is another, and
// puts it on the window's icon that is already there.
void RefreshTrayIcon(HWND window);

// Adds (add) or removes the icon of the window (the information window); the
// result is ignored, so an add after a shell restart brings the icon back.
void UpdateTrayIcon(HWND window, bool add);

// Puts the current tip (TrayTipText) on the window's icon that is already there.
void UpdateTrayTip(HWND window);

// The icon's data for Shell_NotifyIconW: the window, id, callback message, icon
// and the current tip.
NOTIFYICONDATAW TrayIconData(HWND window);

// The shell's "TaskbarCreated" message, sent to every top-level window when
// the shell (re)starts; lets it reach QL although QL runs elevated.
UINT RegisterTaskbarCreatedMessage();

// The message registered by RegisterTaskbarCreatedMessage (0 before or on failure).
extern UINT TaskbarCreatedMessage;

}  // namespace ql
