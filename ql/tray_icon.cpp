#include "ql/tray_icon.h"

#include <shellapi.h>

#include "ql/info_window.h"
#include "ql/text_buffer.h"

namespace ql {

HICON TrayIcon = nullptr;

// The XP layout's size is 952 bytes in the shipped 32-bit program.
static_assert(sizeof(void*) != 4 || NOTIFYICONDATAW_V3_SIZE == 952);

void UpdateTrayIcon(bool add) {
  NOTIFYICONDATAW data = {};
  // The Windows XP layout: understood by every shell from XP on.
  data.cbSize = NOTIFYICONDATAW_V3_SIZE;
  data.hWnd = InfoWindow;
  data.uID = kTrayIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = TrayIcon;
  CopyText(data.szTip, ARRAYSIZE(data.szTip), L"Quellon");
  ::Shell_NotifyIconW(add ? NIM_ADD : NIM_DELETE, &data);
}

}  // namespace ql
