/*
 * Fetches the Windows and system folders through one shared template and tests whether a file
 * exists, turning wide text into UTF-8 on the way out and UTF-8 into wide text on the way in.
 */
#include "system/folders.h"

#include <windows.h>

#include "base/folder_text.h"
#include "base/utf8_text.h"

namespace {

template <typename FolderCall>
std::string FolderOf(FolderCall call) {
  wchar_t folder[MAX_PATH + 1] = {};
  return FolderTextInto(call, folder) ? NarrowToUtf8(folder) : std::string();
}

}  // namespace

std::string GetWindowsFolder() { return FolderOf(GetWindowsDirectoryW); }

std::string GetSystemFolder() { return FolderOf(GetSystemDirectoryW); }

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  DWORD attributes = GetFileAttributesW(WidenUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
