#include "ql/host_settings.h"

#include <cwchar>

#include "base/contract.h"
#include "ql/handles.h"

namespace ql {

namespace {
constexpr wchar_t kRunKeyPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValueName[] = L"Quellon";
}  // namespace

LONG ReadHostSetting(const wchar_t* valueName, DWORD& data) {
  UniqueKey key;
  LONG result = ::RegOpenKeyExW(HKEY_CURRENT_USER, quellon::kSettingsKeyPathW, 0, KEY_QUERY_VALUE, key.Put());
  if (result != ERROR_SUCCESS) return result;
  // A 4-byte buffer: a longer value fails with ERROR_MORE_DATA and data keeps its preset.
  DWORD value = 0;
  DWORD size = sizeof(value);
  result = ::RegQueryValueExW(key.Get(), valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  if (result == ERROR_SUCCESS) data = value;
  return result;
}

bool StoreHostWindow(HWND window) {
  UniqueKey key;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, quellon::kSettingsKeyPathW, 0, KEY_READ | KEY_WRITE, key.Put()) !=
      ERROR_SUCCESS) {
    return false;
  }
  // User handles are 32-bit values on every Windows; the cast keeps exactly those bits.
  DWORD handle = static_cast<DWORD>(HandleToUlong(window));
  return ::RegSetValueExW(key.Get(), quellon::kHostWindowValueW, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&handle),
                          sizeof(handle)) == ERROR_SUCCESS;
}

bool UpdateRunEntry(bool autoRun, const wchar_t* command) {
  UniqueKey key;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                        nullptr, key.Put(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  if (!autoRun) {
    ::RegDeleteValueW(key.Get(), kRunValueName);
    return true;
  }
  DWORD bytes = static_cast<DWORD>((std::wcslen(command) + 1) * sizeof(wchar_t));
  ::RegSetValueExW(key.Get(), kRunValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command), bytes);
  return true;
}

}  // namespace ql
