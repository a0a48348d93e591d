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

}  // namespace ql
