#include "ql/host_paths.h"

#include <cwchar>

#include "ql/text_buffer.h"

namespace ql {

wchar_t AutorunCommand[MAX_PATH];
wchar_t HelpTopicPath[MAX_PATH];
wchar_t ResumePath[MAX_PATH];

void HostFolderOf(const wchar_t* modulePath, wchar_t (&folder)[MAX_PATH]) {
  CopyText(folder, MAX_PATH, modulePath);
  // The search stops at the second character: a backslash in front of it
  // would leave no folder name worth keeping.
  for (std::size_t i = std::wcslen(folder); i > 1; --i) {
    if (folder[i - 1] == L'\\') {
      folder[i] = L'\0';
      return;
    }
  }
  folder[0] = L'\0';
}

void BuildHostPaths(const wchar_t* modulePath) {
  CopyText(AutorunCommand, MAX_PATH, L"\"");
  AppendText(AutorunCommand, MAX_PATH, modulePath);
  AppendText(AutorunCommand, MAX_PATH, L"\" /splash");

  wchar_t folder[MAX_PATH];
  HostFolderOf(modulePath, folder);
  CopyText(HelpTopicPath, MAX_PATH, folder);
  AppendText(HelpTopicPath, MAX_PATH, L"quellon.chm::/quellon.htm");
  CopyText(ResumePath, MAX_PATH, folder);
  AppendText(ResumePath, MAX_PATH, L"RESUME.EXE");
}

}  // namespace ql
