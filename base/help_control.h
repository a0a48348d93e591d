#pragma once
// The system's HTML Help control (hhctrl.ocx), found and loaded one way by both
// programs: by full path only. A bare-name load would search the program's own
// folder first and run any file of that name planted beside it, with the
// rights the program holds (QL runs elevated, and so does the RESUME.EXE it starts).

#include <windows.h>

#include <cstddef>

// Replaces a leading "%SystemRoot%" (any letter case) of the terminated text in
// `path` by `windowsFolder`; anything else stays. False (path untouched) when
// the result would not fit in `capacity` characters with its terminator.
bool ExpandSystemRootPrefix(wchar_t* path, std::size_t capacity, const wchar_t* windowsFolder);

// The control's full path into `path` (MAX_PATH + 1 characters): the machine's
// registration (HKEY_LOCAL_MACHINE\Software\Classes, never the per-user classes)
// with a leading %SystemRoot% expanded, when that file exists; otherwise the
// system folder + "\hhctrl.ocx". False when not even that can be formed.
bool FindHelpControl(wchar_t (&path)[MAX_PATH + 1]);

// Loads the control from FindHelpControl's path when that file exists; null otherwise.
HMODULE LoadHelpControlLibrary();
