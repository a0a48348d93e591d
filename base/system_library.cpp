#include "base/system_library.h"

#include <cwchar>

#include "base/folder_text.h"

namespace {

constexpr std::size_t kPathCapacity = MAX_PATH + 1;
const wchar_t kLibraryExtension[] = L".dll";

bool HasExtension(const wchar_t* name) { return std::wcschr(name, L'.') != nullptr; }

}  // namespace

bool SystemLibraryPath(const wchar_t* name, wchar_t (&path)[MAX_PATH + 1]) {
  wchar_t folder[kPathCapacity] = {};
  if (!FolderTextInto(::GetSystemDirectoryW, folder)) return false;
  const std::size_t folderLength = std::wcslen(folder);
  const std::size_t nameLength = std::wcslen(name);
  const std::size_t extensionLength = HasExtension(name) ? 0 : std::wcslen(kLibraryExtension);
  if (folderLength + 1 + nameLength + extensionLength + 1 > kPathCapacity) return false;
  wchar_t* end = path;
  std::wmemcpy(end, folder, folderLength);
  end += folderLength;
  *end++ = L'\\';
  std::wmemcpy(end, name, nameLength);
  end += nameLength;
  std::wmemcpy(end, kLibraryExtension, extensionLength);
  end[extensionLength] = L'\0';
  return true;
}

HMODULE LoadLibraryByFullPath(const wchar_t* path) {
  return ::LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
  wchar_t path[kPathCapacity] = {};
  if (!SystemLibraryPath(name, path)) return nullptr;
  return LoadLibraryByFullPath(path);
}

bool RestrictDllSearchToSystemFolder() {
  using TSetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
  // kernel32 is always loaded, from the system folder, before any code of ours runs.
  const auto setDefaultDllDirectories = reinterpret_cast<TSetDefaultDllDirectories>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  return setDefaultDllDirectories != nullptr && setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) != 0;
}
