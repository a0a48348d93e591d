/*
 * Keeps typed values under one registry key that stays open in SettingsKey between OpenSettings
 * and CloseSettings. The integer and string writers end in PutSetting, and booleans travel as
 * integers in both directions. With no key open, reads and writes return false without calling the
 * registry.
 */
#include "system/settings.h"

#include "base/utf8_text.h"
#include "base/fault_point.h"
#include "base/registry_dword.h"

TRegKey SettingsKey;

namespace {

bool PutSetting(const std::string& name, DWORD type, const BYTE* data, DWORD size) {
  // The fault point makes a write fail as if the registry had refused it.
  if (!SettingsKey || FaultAt("settings-write")) return false;
  return RegSetValueExA(SettingsKey.Get(), name.c_str(), 0, type, data, size) == ERROR_SUCCESS;
}

}  // namespace

bool OpenSettings(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  LONG result = RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                nullptr, &key, nullptr);
  // A failed open also drops a key held from before, so later calls cannot write to the old one.
  SettingsKey.Reset(result == ERROR_SUCCESS ? key : nullptr);
  return result == ERROR_SUCCESS;
}

void CloseSettings() { SettingsKey.Reset(); }

bool PutIntSetting(const std::string& name, DWORD value) {
  const TDwordBytes packed = PackRegistryDword(value);
  return PutSetting(name, REG_DWORD, packed.bytes, sizeof packed.bytes);
}

bool PutBoolSetting(const std::string& name, bool value) { return PutIntSetting(name, value ? 1 : 0); }

bool PutStrSetting(const std::string& name, const std::string& text) {
  // The extra byte stores the terminating null: "abc" is written as 4 bytes, "" as 1.
  return PutSetting(name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                    static_cast<DWORD>(text.size() + 1));
}

bool GetIntSetting(const std::string& name, DWORD& value) {
  if (!SettingsKey) return false;
  return ReadRegistryDword(SettingsKey.Get(), WidenUtf8(name).c_str(), value) == ERROR_SUCCESS;
}

bool GetBoolSetting(const std::string& name, bool& value) {
  DWORD number = 0;
  if (!GetIntSetting(name, number)) return false;
  // A stored 2 reads as false, and the call still succeeds.
  value = number == 1;
  return true;
}
