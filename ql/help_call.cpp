// The Help button: the help topic in the HTML Help viewer.
#include <windows.h>
// windows.h first: htmlhelp.h builds on its types.
#include <htmlhelp.h>

#include "ql/handles.h"
#include "ql/host_paths.h"
#include "ql/info_window.h"
#include "ql/text_buffer.h"

namespace ql {

namespace {

// The HTML Help control from the system folder by full path: a bare name would
// look in QL's own folder first, and a file planted there would run elevated.
HMODULE LoadSystemHelpControl() {
  wchar_t path[MAX_PATH] = {};
  UINT length = ::GetSystemDirectoryW(path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  if (!AppendText(path, MAX_PATH, L"\\hhctrl.ocx")) return nullptr;
  return ::LoadLibraryW(path);
}

}  // namespace

void ShowHelpTopic() {
  // Bound at run time: a machine without the HTML Help control still runs QL.
  static UniqueModule helpControl(LoadSystemHelpControl());
  if (!helpControl) return;
  using HtmlHelpCall = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
  auto htmlHelp = reinterpret_cast<HtmlHelpCall>(
      reinterpret_cast<void*>(::GetProcAddress(helpControl.Get(), "HtmlHelpW")));
  if (htmlHelp != nullptr) htmlHelp(::GetDesktopWindow(), HelpTopicPath, HH_DISPLAY_TOPIC, 0);
}

}  // namespace ql
