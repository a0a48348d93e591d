/*
 * Reads the Windows version and decides whether the system is XP or later. RunsXPOrLater joins the
 * platform, read once and kept, with a version queried anew on each call, and leaves the decision
 * to IsXPOrLaterVersion, which works on its arguments alone.
 */
#include "system/os_version.h"

#include <cstring>

namespace {

// The platform as the program read it when it started.
DWORD StartupPlatformId() {
  // A failed first query is kept as 0, which is not NT, so later calls do not retry it.
  static const DWORD platform = [] {
    TOSVersion version;
    return QueryOSVersion(version) ? version.platformId : 0;
  }();
  return platform;
}

}  // namespace

bool QueryOSVersion(TOSVersion& version) {
  OSVERSIONINFOA info = {};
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
  // Version 5.1.2600 passes; 5.0.2195 has the major number but fails on the build.
  return version->major >= 5 && version->build >= 2600;
}

bool RunsXPOrLater() {
  DWORD platform = StartupPlatformId();
  if (platform != VER_PLATFORM_WIN32_NT) return false;
  TOSVersion version;
  bool read = QueryOSVersion(version);
  return IsXPOrLaterVersion(platform, read ? &version : nullptr);
}
