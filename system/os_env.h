#pragma once
// resume's operating-system helpers: WOW64 file-system redirection, the Windows
// and system folders, version and WOW64 tests, the computer name and machine
// names, token privileges and the topmost band. All text is 8-bit ANSI text.

#include <windows.h>

#include <stdexcept>
#include <string>

#include "core/component.h"

// Guard over WOW64 file-system redirection. Acts only while `Active` is set;
// resume never sets it, so its shared instance changes nothing there.
class TFSRedir : public TObject {
 public:
  QUELLON_CLASS_INFO(TFSRedir, TObject)
  TFSRedir();  // looks both kernel32 entry points up again; Active false
  TFSRedir(const TFSRedir&) = delete;
  TFSRedir& operator=(const TFSRedir&) = delete;

  // Switches redirection off for this thread when Active, Available and not Disabled.
  void Disable();
  // Switches it back when Active, Available and Disabled; a failed revert stays Disabled.
  void Revert();

  using TRevertEntry = BOOL(WINAPI*)(PVOID);
  PVOID OldValue = nullptr;
  TRevertEntry RevertEntry = nullptr;
  bool Disabled = false;
  bool Available = false;
  bool Active = false;
};

// The one shared guard of resume; null before CreateFSRedir and after FreeFSRedir.
extern TFSRedir* FSRedir;
// Creates the shared guard (first start-up step); a second call keeps the first guard.
void CreateFSRedir();
// Frees the shared guard (last step at exit); nothing when there is none.
void FreeFSRedir();
// FSRedir->Disable() / Revert() when the shared guard exists.
void SharedRedirDisable();
void SharedRedirRevert();

// Switches this thread's redirection off; false when the entry is missing or the call fails.
bool RedirectionOff(PVOID& oldValue);
// Switches it back with the value from RedirectionOff; false when missing or failing.
bool RedirectionOn(PVOID oldValue);

// The Windows folder without trailing backslashes; "" on failure.
std::string GetWindowsFolder();
// The system folder (as reported to this process) without trailing backslashes; "" on failure.
std::string GetSystemFolder();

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

// Raised by RunsUnderWow64 when IsWow64Process fails; message "IsWow64: bad process handle".
class EIsWow64Error : public std::runtime_error {
 public:
  EIsWow64Error() : std::runtime_error("IsWow64: bad process handle") {}
};
// True when this process runs under WOW64; false without IsWow64Process; throws EIsWow64Error.
bool RunsUnderWow64();

// GetComputerNameA; "" on failure.
std::string LocalComputerName();
// Enables `privilege` in this process's token: 0 only when it is really enabled,
// 5 no token, 1300 not held, the lookup's code when the name is unknown (then
// nothing is adjusted), ERROR_PROC_NOT_FOUND without AdjustTokenPrivileges.
DWORD EnableTokenPrivilege(const std::string& privilege);

// Strips leading backslashes, the first "(local)" and trailing blanks; "local" -> "localhost".
std::string NormalizeMachineName(const std::string& machine);
// IsLocalMachineName with a given computer name (for tests and for callers that hold it).
bool IsLocalMachineNameOf(const std::string& machine, const std::string& computerName);
// Empty, "local", "localhost", "127.0.0.1" or this computer's name (ASCII case-insensitive).
bool IsLocalMachineName(const std::string& machine);

// SetWindowPos into (true) or out of the topmost band, keeping position and size.
bool SetWindowTopmost(HWND window, bool topmost, bool redraw);

// A file (not a directory) exists at `path`.
bool FileExists(const std::string& path);
