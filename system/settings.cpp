#include "system/settings.h"

#include <vector>

#include "base/fault_point.h"

TRegKey SettingsKey;

namespace {

constexpr DWORD kValueBufferSize = 32767;

bool PutSetting(const std::string& name, DWORD type, const BYTE* data, DWORD size) {
  if (!SettingsKey || FaultAt("settings-write")) return false;
  return RegSetValueExA(SettingsKey.Get(), name.c_str(), 0, type, data, size) == ERROR_SUCCESS;
}

}  // namespace

bool OpenSettings(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  LONG result = RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                nullptr, &key, nullptr);
  SettingsKey.Reset(result == ERROR_SUCCESS ? key : nullptr);
  return result == ERROR_SUCCESS;
}

void CloseSettings() { SettingsKey.Reset(); }

bool PutIntSetting(const std::string& name, DWORD value) {
  const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                         static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
  return PutSetting(name, REG_DWORD, bytes, sizeof bytes);
}

bool PutBoolSetting(const std::string& name, bool value) { return PutIntSetting(name, value ? 1 : 0); }

bool PutStrSetting(const std::string& name, const std::string& text) {
  return PutSetting(name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                    static_cast<DWORD>(text.size() + 1));
}

bool GetIntSetting(const std::string& name, DWORD& value) {
  if (!SettingsKey) return false;
  std::vector<BYTE> buffer(kValueBufferSize);
  DWORD type = REG_NONE;
  DWORD size = kValueBufferSize;
  if (RegQueryValueExA(SettingsKey.Get(), name.c_str(), nullptr, &type, buffer.data(), &size) !=
      ERROR_SUCCESS)
    return false;
  if (type != REG_DWORD || size != 4) return false;
  value = buffer[0] | (buffer[1] << 8) | (buffer[2] << 16) | (static_cast<DWORD>(buffer[3]) << 24);
  return true;
}

bool GetBoolSetting(const std::string& name, bool& value) {
  DWORD number = 0;
  if (!GetIntSetting(name, number)) return false;
  value = number == 1;
  return true;
}
