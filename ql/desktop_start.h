// Starting a program on a named desktop: the one way QL does it, for resume on
// the private desktop and for "RESUME.EXE /restore" on the user's.
#pragma once

#include <windows.h>

#include "ql/handles.h"

namespace ql {

struct StartedProcess {
  UniqueHandle process;
  DWORD processId = 0;
};

// Starts application with commandLine (CreateProcessW may write into it) on
// the desktop named desktopName ("station\desktop", or a desktop of QL's own
// station; null or empty: QL's own desktop), no handles inherited. Keeps the
// process handle in started and closes the thread's; false when the process
// could not be created.
bool StartOnDesktop(const wchar_t* application, wchar_t* commandLine, const wchar_t* desktopName,
                    StartedProcess& started);

}  // namespace ql
