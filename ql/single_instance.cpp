#include "ql/single_instance.h"

#include <cwchar>

#include "base/contract.h"
#include "ql/host_settings.h"
#include "ql/info_window.h"
#include "ql/resource.h"

namespace ql {

bool IsHostWindow(HWND window) {
  wchar_t hostClass[100] = {};
  if (::LoadStringW(::GetModuleHandleW(nullptr), IDS_APP_TITLE, hostClass, 100) == 0) return false;
  wchar_t windowClass[MAX_PATH] = {};
  if (::GetClassNameW(window, windowClass, MAX_PATH) == 0) return false;
  return std::wcscmp(windowClass, hostClass) == 0;
}

void NotifyRunningHost() {
  DWORD storedHandle = 0;
  ReadHostSetting(quellon::kHostWindowValueW, storedHandle);
  if (storedHandle == 0) return;
  // The stored 32 bits extend back to the handle as Windows does for user handles.
  HWND window = static_cast<HWND>(LongToHandle(static_cast<LONG>(storedHandle)));
  // The registry value can name any window: a stale or planted one must not get the message.
  if (IsHostWindow(window)) ::PostMessageW(window, kShowRequestMessage, 0, 0);
}

}  // namespace ql
