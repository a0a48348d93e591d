// The paths QL derives from its own location.
#pragma once

#include <windows.h>

namespace ql {

// The data of the log-on entry: the quoted module path, a blank and "/splash".
extern wchar_t AutorunCommand[MAX_PATH];
// QL's folder followed by "quellon.chm::/quellon.htm", for the Help button.
extern wchar_t HelpTopicPath[MAX_PATH];
// QL's folder followed by "RESUME.EXE", the program started on activation.
extern wchar_t ResumePath[MAX_PATH];

// Writes QL's folder (module path up to and including its last backslash)
// into folder; an empty text when the path has no backslash after its first character.
void HostFolderOf(const wchar_t* modulePath, wchar_t (&folder)[MAX_PATH]);

// Fills AutorunCommand, HelpTopicPath and ResumePath from the module path;
// texts longer than the buffers are cut short.
void BuildHostPaths(const wchar_t* modulePath);

}  // namespace ql
