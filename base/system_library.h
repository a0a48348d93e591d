#pragma once
// Libraries that are not among the DLLs Windows always takes from its own folder
// (uxtheme.dll, version.dll, psapi.dll on older Windows, the help control) are
// loaded by full path from the system folder only. A bare-name load searches the
// program's folder first and would run a file of that name planted beside the
// programs, with the administrator rights QL holds.

#include <windows.h>

// The system folder + "\" + `name` into `path`; a name without an extension gets
// ".dll". False (path untouched) when the folder cannot be read or the result
// would not fit.
bool SystemLibraryPath(const wchar_t* name, wchar_t (&path)[MAX_PATH + 1]);

// Loads the library at the full `path`; its own dependencies are searched from
// its folder first. Null when it cannot be loaded.
HMODULE LoadLibraryByFullPath(const wchar_t* path);

// `name` from the system folder, loaded for the caller (who frees it); null
// when it is missing there. A copy of that name anywhere else is never taken.
HMODULE LoadSystemLibrary(const wchar_t* name);

// Where Windows has SetDefaultDllDirectories (8 and later, 7 and Vista with
// KB2533623), restricts every later load without a full path to the system
// folder, so that no library is searched for in the program's folder. Called
// first thing by both programs; false on a Windows without it (XP), where
// only the full-path loads above protect.
bool RestrictDllSearchToSystemFolder();
