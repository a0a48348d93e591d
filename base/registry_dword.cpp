#include "base/registry_dword.h"

LONG ReadRegistryDword(HKEY key, const wchar_t* name, DWORD& value) {
  if (name != nullptr && name[0] == L'\0') name = nullptr;
  // One byte more than a DWORD: a longer value then fails with ERROR_MORE_DATA
  // or reports its size, and is told from a DWORD either way.
  BYTE data[sizeof(DWORD) + 1] = {};
  DWORD size = sizeof(data);
  DWORD type = REG_NONE;
  LONG result = ::RegQueryValueExW(key, name, nullptr, &type, data, &size);
  if (result == ERROR_MORE_DATA) return ERROR_INVALID_DATATYPE;
  if (result != ERROR_SUCCESS) return result;
  if (type != REG_DWORD || size != sizeof(DWORD)) return ERROR_INVALID_DATATYPE;
  value = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24);
  return ERROR_SUCCESS;
}

TDwordBytes PackRegistryDword(DWORD value) {
  return {{static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
           static_cast<BYTE>(value >> 24)}};
}
