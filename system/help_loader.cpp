#include "system/help_loader.h"

#include "base/ascii_text.h"
#include "base/unique_handle.h"
#include "system/os_env.h"

namespace {

const char kHelpControlKey[] = "CLSID\\{adb880a6-d8ff-11cf-9377-00aa003b7a11}\\InprocServer32";
const char kHelpControlFile[] = "hhctrl.ocx";

struct THelpControl {
  TModule library;
  THtmlHelpA ansiEntry = nullptr;
  THtmlHelpW wideEntry = nullptr;
  THtmlHelpA defaultEntry = nullptr;
};

THelpControl& HelpControl() {
  static THelpControl control;
  return control;
}

// The default value of the control's registration, or "".
std::string RegisteredHelpControl() {
  TRegKey key;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kHelpControlKey, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return {};
  char buffer[MAX_PATH + 1] = {};
  DWORD size = sizeof buffer - 1;  // one byte stays zero for a value stored without terminator
  DWORD type = REG_NONE;
  if (RegQueryValueExA(key.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
      ERROR_SUCCESS)
    return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
  return std::string(buffer, strnlen(buffer, size));
}

}  // namespace

void ExpandSystemRootPrefix(std::string& path) {
  if (path.size() < 12 || path[0] != '%' || path[11] != '%') return;
  if (!SameTextAscii(std::string_view(path).substr(1, 10), "SYSTEMROOT")) return;
  path.replace(0, 12, GetWindowsFolder());
}

std::string FindHelpControlPath() {
  std::string path = RegisteredHelpControl();
  ExpandSystemRootPrefix(path);
  if (!path.empty() && !FileExists(path)) path.clear();
  if (path.empty()) path = GetSystemFolder() + "\\" + kHelpControlFile;
  return path;
}

void LoadHelpControl() {
  THelpControl& control = HelpControl();
  if (control.library) return;
  // Only by full path: a bare name would search the program's own folder first
  // and load any file of that name planted beside it.
  const std::string path = FindHelpControlPath();
  if (!path.empty() && FileExists(path)) control.library.Reset(LoadLibraryA(path.c_str()));
  if (!control.library) return;
  HMODULE library = control.library.Get();
  control.ansiEntry =
      reinterpret_cast<THtmlHelpA>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpA")));
  control.wideEntry =
      reinterpret_cast<THtmlHelpW>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpW")));
  control.defaultEntry =
      reinterpret_cast<THtmlHelpA>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpA")));
}

void UnloadHelpControl() {
  THelpControl& control = HelpControl();
  if (!control.library) return;
  control.library.Reset();
  control.ansiEntry = nullptr;
  control.wideEntry = nullptr;
  control.defaultEntry = nullptr;
}

HMODULE HelpControlHandle() { return HelpControl().library.Get(); }
THtmlHelpA HtmlHelpAEntry() { return HelpControl().ansiEntry; }
THtmlHelpW HtmlHelpWEntry() { return HelpControl().wideEntry; }
THtmlHelpA HtmlHelpDefaultEntry() { return HelpControl().defaultEntry; }
