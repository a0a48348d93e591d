#pragma once
// The calls of version.dll, which is not among the DLLs Windows always takes
// from its own folder: bound once at run time from the system folder (as every
// entry point of entry_points.h), so a version.dll planted beside RESUME.EXE
// never runs.

#include <windows.h>

struct TVersionCalls {
  DWORD(WINAPI* getFileVersionInfoSizeW)(LPCWSTR, LPDWORD) = nullptr;
  BOOL(WINAPI* getFileVersionInfoW)(LPCWSTR, DWORD, DWORD, LPVOID) = nullptr;
  BOOL(WINAPI* verQueryValueW)(LPCVOID, LPCWSTR, LPVOID*, PUINT) = nullptr;

  // All three are bound.
  bool Complete() const;
};

// The calls, bound at the first use and kept for the process's life; each is
// null when version.dll or the entry is missing from the system folder.
const TVersionCalls& VersionCalls();
