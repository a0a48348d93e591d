/*
 * Opens and creates registry keys and reads and writes their values, on this machine or a remote
 * one. The value functions that take a path go through RegOpenKeyOn, which connects the root,
 * picks the registry view, tries a plain open and, if allowed, falls back to backup semantics.
 * InitWow64View has to run before them, because no 64-bit view is requested while Wow64ViewEnabled
 * is false. Results are Windows error codes, and the caller's key is set only on success.
 */
#include "system/registry.h"

#include <cstdint>

#include "base/utf8_text.h"
#include "base/ascii_text.h"
#include "base/registry_dword.h"
#include "system/machine_name.h"
#include "system/os_version.h"
#include "system/wow64.h"

bool Wow64ViewEnabled = false;

namespace {

// The root to open under: `root` itself, or the remote machine's through `remote`.
LONG ConnectRoot(const std::string& machine, HKEY root, bool allowRemote, TRegKey& remote, HKEY& base) {
  base = root;
  if (!allowRemote || IsLocalMachineName(machine)) return ERROR_SUCCESS;
  LONG result = RegConnectRegistryA(machine.c_str(), root, remote.Put());
  // base only borrows the handle held by remote, so the caller keeps remote alive until its own
  // open or create is done.
  if (result == ERROR_SUCCESS) base = remote.Get();
  return result;
}

// Opens with backup semantics after a plain open was refused.
LONG OpenForBackup(HKEY base, const std::string& path, REGSAM view, TRegKey& key) {
  HKEY opened = nullptr;
  LONG result = RegCreateKeyExA(base, path.c_str(), 0, nullptr, REG_OPTION_BACKUP_RESTORE,
                                MAXIMUM_ALLOWED | KEY_ENUMERATE_SUB_KEYS | view, nullptr, &opened, nullptr);
  if (result != ERROR_SUCCESS) {
    // The second try widens the path from UTF-8 and no longer names the enumerate right; its
    // result replaces the first error.
    result = RegCreateKeyExW(base, WidenUtf8(path).c_str(), 0, nullptr, REG_OPTION_BACKUP_RESTORE,
                             MAXIMUM_ALLOWED | view, nullptr, &opened, nullptr);
  }
  if (result == ERROR_SUCCESS) key.Reset(opened);
  return result;
}

}  // namespace

void InitWow64View() { Wow64ViewEnabled = RunsXPOrLater() && RunsUnderWow64(); }

REGSAM Wow64ViewFlag(const std::string& machine, const std::string& path) {
  if (!Wow64ViewEnabled || !IsLocalMachineName(machine)) return 0;
  // "Software\Wow6432Node\App" already names the 32-bit branch and gets no flag, while
  // "Software\App" gets the 64-bit view.
  if (LowerAscii(path).find("\\wow6432node") != std::string::npos) return 0;
  return KEY_WOW64_64KEY;
}

bool IsPredefinedRootKey(HKEY root) {
  // Predefined roots have bit 31 set, as in 0x80000002 for HKEY_LOCAL_MACHINE. Cutting to 32 bits
  // makes the test the same whether or not the handle was sign-extended to 64 bits.
  auto low32 = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(root));
  return (low32 & 0x80000000u) != 0;
}

std::string RegValueNameOf(const std::string& valueName) {
  // The empty name stands for a key's unnamed value, which registry tools show as "(Default)".
  return LowerAscii(valueName) == "(default)" ? std::string() : valueName;
}

LONG RegOpenKeyOn(const std::string& machine, HKEY root, const std::string& path, DWORD options,
                  REGSAM access, TRegKey& key, bool* plainAccess, bool backupFallback, bool allowRemote) {
  // Checked before connecting: a connected remote root is no predefined handle.
  if (!IsPredefinedRootKey(root)) return ERROR_FILE_NOT_FOUND;
  TRegKey remote;
  HKEY base = nullptr;
  LONG result = ConnectRoot(machine, root, allowRemote, remote, base);
  if (result != ERROR_SUCCESS) {
    if (plainAccess != nullptr) *plainAccess = false;
    return result;
  }
  REGSAM view = Wow64ViewFlag(machine, path);
  HKEY opened = nullptr;
  result = RegOpenKeyExA(base, path.c_str(), options, access | view, &opened);
  // A missing key ends here and counts as plain access. It must not reach the fallback, which uses
  // a create call and could make the key.
  if (result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND) {
    if (plainAccess != nullptr) *plainAccess = true;
    if (result == ERROR_SUCCESS) key.Reset(opened);
    return result;
  }
  if (plainAccess != nullptr) *plainAccess = false;
  if (!backupFallback) return result;
  return OpenForBackup(base, path, view, key);
}

LONG RegMakeKey(const std::string& machine, HKEY root, const std::string& path, TRegKey& key,
                bool isVolatile) {
  if (!IsPredefinedRootKey(root)) return ERROR_FILE_NOT_FOUND;
  REGSAM view = Wow64ViewFlag(machine, path);
  TRegKey remote;
  HKEY base = nullptr;
  LONG result = ConnectRoot(machine, root, true, remote, base);
  if (result != ERROR_SUCCESS) return result;
  HKEY created = nullptr;
  // An existing key is simply opened, and the volatile choice then has no effect on it.
  result = RegCreateKeyExA(base, path.c_str(), 0, nullptr,
                           isVolatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE,
                           KEY_READ | KEY_WRITE | view, nullptr, &created, nullptr);
  if (result == ERROR_SUCCESS) key.Reset(created);
  return result;
}

LONG RegPutValueToKey(HKEY key, const std::string& valueName, const std::string& bytes, DWORD type) {
  static const BYTE kNoData = 0;
  // Empty data still passes a valid pointer, with a size of 0.
  const BYTE* data = bytes.empty() ? &kNoData : reinterpret_cast<const BYTE*>(bytes.data());
  std::string name = RegValueNameOf(valueName);
  return RegSetValueExA(key, name.empty() ? nullptr : name.c_str(), 0, type, data,
                        static_cast<DWORD>(bytes.size()));
}

LONG RegPutValue(const std::string& machine, HKEY root, const std::string& path, const std::string& valueName,
                 const void* data, DWORD type, DWORD size) {
  TRegKey key;
  LONG result = RegOpenKeyOn(machine, root, path, 0, KEY_WRITE, key, nullptr, true, true);
  if (result != ERROR_SUCCESS) return result;
  std::string bytes;
  // With a size of 0 data is not touched, so it may be null.
  if (size > 0) bytes.assign(static_cast<const char*>(data), size);
  return RegPutValueToKey(key.Get(), valueName, bytes, type);
}

LONG RegPutDWord(const std::string& machine, HKEY root, const std::string& path, const std::string& valueName,
                 DWORD value) {
  const TDwordBytes packed = PackRegistryDword(value);
  return RegPutValue(machine, root, path, valueName, packed.bytes, REG_DWORD, sizeof packed.bytes);
}

LONG RegGetDWord(const std::string& machine, HKEY root, const std::string& path, const std::string& valueName,
                 DWORD& value) {
  TRegKey key;
  LONG result = RegOpenKeyOn(machine, root, path, 0, KEY_READ, key, nullptr, true, true);
  if (result != ERROR_SUCCESS) return result;
  // The name is mapped as in RegPutValueToKey, so "(default)" reads the same value that it writes.
  return ReadRegistryDword(key.Get(), WidenUtf8(RegValueNameOf(valueName)).c_str(), value);
}
