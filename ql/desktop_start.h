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

// StartOnDesktop with `input` as the child's standard input, the one handle it
// inherits: by a handle list where Windows has one (Vista and later), and
// before that by being the only inheritable handle QL holds (QL's own
// standard handles are made uninheritable first). `input` is inheritable only
// during the start. False when the process could not be created.
bool StartOnDesktopWithInput(const wchar_t* application, wchar_t* commandLine, const wchar_t* desktopName,
                             HANDLE input, StartedProcess& started);

}  // namespace ql
