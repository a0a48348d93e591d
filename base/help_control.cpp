#include "base/help_control.h"

#include <cwchar>

#include "base/ascii_text.h"
#include "base/folder_text.h"
#include "base/system_library.h"
#include "base/unique_handle.h"

namespace {

// The machine's registration only: HKEY_CLASSES_ROOT merges in the per-user
// classes, which any program of the user may write, and an elevated program
// must not load a library named there.
const wchar_t kRegistrationKey[] =
    L"Software\\Classes\\CLSID\\{adb880a6-d8ff-11cf-9377-00aa003b7a11}\\InprocServer32";
const wchar_t kControlFile[] = L"hhctrl.ocx";
const wchar_t kSystemRoot[] = L"%SystemRoot%";
constexpr std::size_t kSystemRootLength = sizeof(kSystemRoot) / sizeof(kSystemRoot[0]) - 1;
constexpr std::size_t kPathCapacity = MAX_PATH + 1;

bool IsFile(const wchar_t* path) {
  DWORD attributes = ::GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The registered text into `path`; false when there is none.
bool RegisteredControl(wchar_t (&path)[kPathCapacity]) {
  TRegKey key;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRegistrationKey, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS)
    return false;
  DWORD type = REG_NONE;
  DWORD size = sizeof(path) - sizeof(path[0]);  // one character stays zero for a value stored without one
  std::wmemset(path, L'\0', kPathCapacity);
  if (::RegQueryValueExW(key.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path), &size) !=
      ERROR_SUCCESS)
    return false;
  return (type == REG_SZ || type == REG_EXPAND_SZ) && path[0] != L'\0';
}

}  // namespace

bool ExpandSystemRootPrefix(wchar_t* path, std::size_t capacity, const wchar_t* windowsFolder) {
  if (std::wcslen(path) < kSystemRootLength) return true;
  for (std::size_t i = 0; i < kSystemRootLength; ++i) {
    if (AsciiLowerChar(path[i]) != AsciiLowerChar(kSystemRoot[i])) return true;
  }
  const std::size_t folder = std::wcslen(windowsFolder);
  const std::size_t rest = std::wcslen(path + kSystemRootLength);
  if (folder + rest + 1 > capacity) return false;
  std::wmemmove(path + folder, path + kSystemRootLength, rest + 1);
  std::wmemcpy(path, windowsFolder, folder);
  return true;
}

bool FindHelpControl(wchar_t (&path)[MAX_PATH + 1]) {
  wchar_t windows[kPathCapacity] = {};
  if (RegisteredControl(path) && FolderTextInto(::GetWindowsDirectoryW, windows) &&
      ExpandSystemRootPrefix(path, kPathCapacity, windows) && IsFile(path))
    return true;
  return SystemLibraryPath(kControlFile, path);
}

HMODULE LoadHelpControlLibrary() {
  wchar_t path[kPathCapacity] = {};
  if (!FindHelpControl(path) || !IsFile(path)) return nullptr;
  return LoadLibraryByFullPath(path);
}
