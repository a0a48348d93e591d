#include "system/folders.h"

#include <windows.h>

#include "base/folder_text.h"

std::string GetWindowsFolder() { return FolderText(GetWindowsDirectoryA); }

std::string GetSystemFolder() { return FolderText(GetSystemDirectoryA); }

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
