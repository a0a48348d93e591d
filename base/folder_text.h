#pragma once
// Folder names as the system reports them, with one rule for their end: no
// trailing backslash, so callers always append "\" + name.

#include <string>

// `folder` without any trailing backslash ("C:\" becomes "C:").
inline std::string WithoutTrailingBackslashes(std::string folder) {
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

#ifdef _WIN32
#include <windows.h>

// The text of a wide folder call such as GetSystemDirectoryW, read into the
// caller's MAX_PATH + 1 buffer (no allocation: QL uses it too), without trailing
// backslashes; false when the call fails or the folder does not fit.
template <typename FolderCall>
bool FolderTextInto(FolderCall call, wchar_t (&folder)[MAX_PATH + 1]) {
  UINT length = call(folder, MAX_PATH + 1);
  if (length == 0 || length >= MAX_PATH + 1) return false;
  while (length > 0 && folder[length - 1] == L'\\') folder[--length] = L'\0';
  return true;
}
#endif
