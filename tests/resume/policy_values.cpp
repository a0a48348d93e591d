/*
 * Reads, writes and deletes registry values under HKEY_CURRENT_USER, with the 64-bit view asked
 * for at each key it opens, so that tests and checks meet the same data. The guard object copies a
 * fixed table of values as raw type and bytes, deletes them, and writes the copies back when it is
 * destroyed. Tests change the values in between through the typed helpers.
 */
#include "policy_values.h"

#include <cstring>
#include <iterator>

#include "resume/shell_policies.h"
#include "resume/startup.h"

const TValueRef TaskMgrPolicy{SystemPolicyKey, "DisableTaskMgr"};
const TValueRef LogoffPolicy{ExplorerPolicyKey, "NoLogoff"};
const TValueRef LockPolicy{SystemPolicyKey, "DisableLockWorkstation"};
const TValueRef Guard{quellon::kSettingsKeyPath, "NeedRestoreShellOptions"};
const TValueRef SavedTaskMgr{quellon::kSettingsKeyPath, "DisableTaskMgr"};
const TValueRef SavedLogoff{quellon::kSettingsKeyPath, "NoLogoff"};
const TValueRef SavedLock{quellon::kSettingsKeyPath, "DisableLockWorkStation"};
const TValueRef SavedHandle{quellon::kSettingsKeyPath, "Handle"};

namespace {
// The guard pairs this table with saved_ by index, so both of its loops must walk it in the same
// order. A value left out here is neither cleared before a test nor put back after it.
const TValueRef* const AllValues[] = {&TaskMgrPolicy, &LogoffPolicy, &LockPolicy, &Guard,
                                      &SavedTaskMgr,  &SavedLogoff,  &SavedLock,  &SavedHandle};

// Opens the key or creates it when missing. The callers take null as failure and leave without
// writing; otherwise they close the key.
HKEY CreateKey(const char* path) {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key,
                  nullptr);
  return key;
}
}  // namespace

TPolicyValuesGuard::TRawValue TPolicyValuesGuard::ReadRaw(const TValueRef& ref) {
  TRawValue raw;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, ref.path, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
    return raw;
  DWORD size = 0;
  // Asked without a buffer first, to learn the size, then again for the bytes. The value counts as
  // present only if the second read works too.
  if (RegQueryValueExA(key, ref.name, nullptr, &raw.type, nullptr, &size) == ERROR_SUCCESS) {
    raw.data.resize(size);
    raw.present =
        RegQueryValueExA(key, ref.name, nullptr, &raw.type, raw.data.data(), &size) == ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return raw;
}

void TPolicyValuesGuard::WriteRaw(const TValueRef& ref, const TRawValue& raw) {
  HKEY key = CreateKey(ref.path);
  if (!key) return;
  // A value that was absent when saved is deleted here, which removes what the test left in its
  // place.
  if (raw.present)
    RegSetValueExA(key, ref.name, 0, raw.type, raw.data.data(), static_cast<DWORD>(raw.data.size()));
  else
    RegDeleteValueA(key, ref.name);
  RegCloseKey(key);
}

std::optional<DWORD> Read(const TValueRef& ref) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, ref.path, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
    return std::nullopt;
  DWORD value = 0, size = sizeof value, type = 0;
  const LONG code = RegQueryValueExA(key, ref.name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  // All three checks are needed: a REG_BINARY of 4 bytes fits the buffer but has the wrong type,
  // and a REG_DWORD of 2 bytes has the right type but the wrong size.
  if (code != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return std::nullopt;
  return value;
}

void Write(const TValueRef& ref, std::optional<DWORD> value) {
  HKEY key = CreateKey(ref.path);
  if (!key) return;
  if (value)
    RegSetValueExA(key, ref.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*value), sizeof(DWORD));
  else
    RegDeleteValueA(key, ref.name);
  RegCloseKey(key);
}

void WriteTyped(const TValueRef& ref, DWORD type, const std::vector<BYTE>& data) {
  HKEY key = CreateKey(ref.path);
  if (!key) return;
  RegSetValueExA(key, ref.name, 0, type, data.data(), static_cast<DWORD>(data.size()));
  RegCloseKey(key);
}

TPolicyValuesGuard::TPolicyValuesGuard() {
  for (const TValueRef* ref : AllValues) saved_.push_back(ReadRaw(*ref));
  for (const TValueRef* ref : AllValues) Write(*ref, std::nullopt);
}

TPolicyValuesGuard::~TPolicyValuesGuard() {
  for (size_t i = 0; i < std::size(AllValues); ++i) WriteRaw(*AllValues[i], saved_[i]);
}
