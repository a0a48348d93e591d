#pragma once
// The Windows version and the XP-or-later test.

#include <windows.h>

#include <string>

struct TOSVersion {
  DWORD major = 0;
  DWORD minor = 0;
  DWORD build = 0;
  DWORD platformId = 0;
  std::string servicePack;
};
// GetVersionExA; false (and `version` untouched) on failure.
bool QueryOSVersion(TOSVersion& version);
// The XP rule over given data: NT platform at start, a version read (null: the query
// failed), major >= 5, build >= 2600, tested in this order.
bool IsXPOrLaterVersion(DWORD startupPlatformId, const TOSVersion* version);
// IsXPOrLaterVersion over this system's platform (read once) and QueryOSVersion.
bool RunsXPOrLater();
