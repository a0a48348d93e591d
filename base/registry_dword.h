#pragma once
// A DWORD setting in the registry, read and packed with one rule for both
// programs: a REG_DWORD of exactly 4 bytes, little-endian.

#include <windows.h>

// Reads the value `name` (null or "" for the default value) of an open key into
// `value`: ERROR_SUCCESS only for a REG_DWORD of exactly 4 bytes;
// ERROR_INVALID_DATATYPE for a value of another type or size; the query's code
// when it fails (ERROR_FILE_NOT_FOUND for a missing value). `value` changes only
// on success, so a caller's preset stands for anything else.
LONG ReadRegistryDword(HKEY key, const wchar_t* name, DWORD& value);

// The 4 bytes a REG_DWORD of `value` stores.
struct TDwordBytes {
  BYTE bytes[4];
};
TDwordBytes PackRegistryDword(DWORD value);
