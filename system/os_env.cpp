/*
 * Answers questions about the running system through the 8-bit Windows calls: its folders,
 * version, WOW64 state, computer name and files; it also moves a window into or out of the topmost
 * band. The XP test joins a platform value kept from its first reading with a version queried anew
 * on each call.
 */
#include "system/os_env.h"

#include "base/folder_text.h"
#include "system/entry_points.h"

namespace {

// The platform as the program read it when it started.
DWORD StartupPlatformId() {
  // Set at the first call and kept. A failed query is kept as 0, which is not the NT platform, so
  // RunsXPOrLater then answers false for the rest of the run.
  static const DWORD platform = [] {
    TOSVersion version;
    return QueryOSVersion(version) ? version.platformId : 0;
  }();
  return platform;
}

}  // namespace

std::string GetWindowsFolder() { return FolderText(GetWindowsDirectoryA); }

std::string GetSystemFolder() { return FolderText(GetSystemDirectoryA); }

bool QueryOSVersion(TOSVersion& version) {
  OSVERSIONINFOA info = {};
  // GetVersionExA fails unless the structure's size is set first.
  info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExA(&info)) return false;
#pragma GCC diagnostic pop
  version.major = info.dwMajorVersion;
  version.minor = info.dwMinorVersion;
  version.build = info.dwBuildNumber;
  version.platformId = info.dwPlatformId;
  version.servicePack.assign(info.szCSDVersion, strnlen(info.szCSDVersion, sizeof info.szCSDVersion));
  return true;
}

bool IsXPOrLaterVersion(DWORD startupPlatformId, const TOSVersion* version) {
  if (startupPlatformId != VER_PLATFORM_WIN32_NT) return false;
  if (version == nullptr) return false;
  // The minor number is not looked at: 5.1.2600 and 6.0.6000 pass, while 5.0.2195 fails on its
  // build.
  return version->major >= 5 && version->build >= 2600;
}

bool RunsXPOrLater() {
  DWORD platform = StartupPlatformId();
  if (platform != VER_PLATFORM_WIN32_NT) return false;
  TOSVersion version;
  bool read = QueryOSVersion(version);
  return IsXPOrLaterVersion(platform, read ? &version : nullptr);
}

bool RunsUnderWow64() {
  using TIsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
  auto isWow64Process = BindEntry<TIsWow64Process>("kernel32", "IsWow64Process");
  if (isWow64Process == nullptr) return false;
  BOOL wow64 = FALSE;
  if (!isWow64Process(GetCurrentProcess(), &wow64)) throw EIsWow64Error();
  return wow64 != FALSE;
}

std::string LocalComputerName() {
  char buffer[MAX_PATH + 1] = {};
  DWORD size = sizeof buffer;
  // On success the call has set size to the length without the terminator.
  if (!GetComputerNameA(buffer, &size) || size >= sizeof buffer) return {};
  return std::string(buffer, size);
}

bool SetWindowTopmost(HWND window, bool topmost, bool redraw) {
  // With these two flags SetWindowPos ignores the four zeros passed as position and size.
  UINT flags = SWP_NOSIZE | SWP_NOMOVE;
  if (!redraw) flags |= SWP_NOREDRAW;
  return SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, flags) != FALSE;
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
