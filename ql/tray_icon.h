// The notification-area icon of QL.
#pragma once

#include <windows.h>

namespace ql {

inline constexpr UINT kTrayIconId = 88838;

// Icon 107, loaded at start and shown in the notification area.
extern HICON TrayIcon;

// Adds (add) or removes the icon of the information window; the result is
// ignored, so an add after a shell restart brings the icon back.
void UpdateTrayIcon(bool add);

// Puts the current tip (TrayTipText) on the icon that is already there.
void UpdateTrayTip();

// The shell's "TaskbarCreated" message, sent to every top-level window when
// the shell (re)starts; lets it reach QL although QL runs elevated.
UINT RegisterTaskbarCreatedMessage();

// The message registered by RegisterTaskbarCreatedMessage (0 before or on failure).
extern UINT TaskbarCreatedMessage;

}  // namespace ql
