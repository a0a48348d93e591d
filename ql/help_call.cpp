// The Help button: the help topic in the HTML Help viewer.
#include <windows.h>
// windows.h first: htmlhelp.h builds on its types.
#include <htmlhelp.h>

#include "base/help_control.h"
#include "ql/handles.h"
#include "ql/host_paths.h"
#include "ql/info_window.h"

namespace ql {

void ShowHelpTopic() {
  // Bound at run time, on the first press: a machine without the HTML Help
  // control still runs QL, and a press after a failed load tries again.
  static UniqueModule helpControl;
  if (!helpControl) helpControl.Reset(LoadHelpControlLibrary());
  if (!helpControl) return;
  using HtmlHelpCall = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
  auto htmlHelp = reinterpret_cast<HtmlHelpCall>(
      reinterpret_cast<void*>(::GetProcAddress(helpControl.Get(), "HtmlHelpW")));
  if (htmlHelp != nullptr) htmlHelp(::GetDesktopWindow(), HelpTopicPath, HH_DISPLAY_TOPIC, 0);
}

}  // namespace ql
