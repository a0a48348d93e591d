#pragma once
// Registry helpers: any key by machine name, root key and path, in the 64-bit
// view on 64-bit Windows, with backup semantics when access is refused. Every
// helper returns a Win32 error code (0 = success). Names and paths are ASCII.

#include <windows.h>

#include <string>

#include "base/unique_handle.h"

// RunsXPOrLater() && RunsUnderWow64(); set once by InitWow64View at start.
extern bool Wow64ViewEnabled;
// Computes Wow64ViewEnabled (the second test only when the first holds); may throw EIsWow64Error.
void InitWow64View();

// KEY_WOW64_64KEY when Wow64ViewEnabled, the machine is local and the lowered path has
// no "\wow6432node"; otherwise 0.
REGSAM Wow64ViewFlag(const std::string& machine, const std::string& path);

// True for the predefined root keys (top bit of the handle's low 32 bits set).
bool IsPredefinedRootKey(HKEY root);

// Opens root\path into `key`. 0 or 2 (missing key, nothing created) set *plainAccess to
// true; another error sets it false and, with backupFallback, retries with backup
// semantics. A remote machine (allowRemote) is reached through RegConnectRegistryA.
// Not a predefined root: 2. `key` is untouched on failure.
LONG RegOpenKeyOn(const std::string& machine, HKEY root, const std::string& path, DWORD options,
                  REGSAM access, TRegKey& key, bool* plainAccess, bool backupFallback, bool allowRemote);

// Opens or creates root\path (with its parents) for reading and writing; not a
// predefined root: 2; a failed remote connection: its code. `key` untouched on failure.
LONG RegMakeKey(const std::string& machine, HKEY root, const std::string& path, TRegKey& key,
                bool isVolatile);

// Writes `size` bytes as a value of `type` into an existing key; a missing key gives 2.
LONG RegPutValue(const std::string& machine, HKEY root, const std::string& path, const std::string& valueName,
                 const void* data, DWORD type, DWORD size);

// The write on an open key; "" or "(default)" in any case names the default value.
LONG RegPutValueToKey(HKEY key, const std::string& valueName, const std::string& bytes, DWORD type);

// RegPutValue of the 4 little-endian bytes of `value` as REG_DWORD.
LONG RegPutDWord(const std::string& machine, HKEY root, const std::string& path, const std::string& valueName,
                 DWORD value);

// Reads a REG_DWORD of exactly 4 bytes into `value` (base/registry_dword.h); anything
// else leaves `value` untouched and says why: the open's code, the query's code for a
// missing value, ERROR_INVALID_DATATYPE for a value of another type or size.
LONG RegGetDWord(const std::string& machine, HKEY root, const std::string& path, const std::string& valueName,
                 DWORD& value);

// "" for "" and for "(default)" in any letter case; the name itself otherwise.
std::string RegValueNameOf(const std::string& valueName);
