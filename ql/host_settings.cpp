/*
 * Reads and writes values under HKEY_CURRENT_USER, in the settings key and in the Run key. Each
 * function opens its key with just the rights it asks for and lets UniqueKey close it on every
 * return. The settings key is only opened, never created here, while the Run key is created when
 * absent.
 */
#include "ql/host_settings.h"

#include <cwchar>

#include "base/contract.h"
#include "base/registry_dword.h"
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
  return ReadRegistryDword(key.Get(), valueName, data);
}

bool StoreHostWindow(HWND window) {
  UniqueKey key;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, quellon::kSettingsKeyPathW, 0, KEY_READ | KEY_WRITE, key.Put()) !=
      ERROR_SUCCESS) {
    return false;
  }
  // User handles are 32-bit values on every Windows; the cast keeps exactly those bits.
  const TDwordBytes handle = PackRegistryDword(static_cast<DWORD>(HandleToUlong(window)));
  // The data goes in as packed bytes, and the size is that of the byte array, as REG_DWORD
  // expects.
  return ::RegSetValueExW(key.Get(), quellon::kHostWindowValueW, 0, REG_DWORD, handle.bytes,
                          sizeof(handle.bytes)) == ERROR_SUCCESS;
}

bool UpdateRunEntry(bool autoRun, const wchar_t* command) {
  UniqueKey key;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                        nullptr, key.Put(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  if (!autoRun) {
    ::RegDeleteValueW(key.Get(), kRunValueName);
    // The result tells only that the key was opened; a value that was not there to delete counts
    // as done.
    return true;
  }
  // REG_SZ data is measured in bytes with its terminator: a command of 10 characters gives 22.
  DWORD bytes = static_cast<DWORD>((std::wcslen(command) + 1) * sizeof(wchar_t));
  ::RegSetValueExW(key.Get(), kRunValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command), bytes);
  return true;
}

}  // namespace ql
