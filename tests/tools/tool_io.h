// Small helpers shared by the Windows test tools: arguments, environment and
// file output (the tools never write to standard handles, see README.md).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tools {

// The program's arguments after its own name.
std::vector<std::wstring> Arguments();

// The environment variable's value, or fallback when it is not set.
std::wstring Environment(const wchar_t* name, const std::wstring& fallback = L"");

// UTF-8 form of a wide text.
std::string Utf8(const std::wstring& text);

// Appends (or with replace, writes anew) the text as UTF-8; returns false on failure.
bool WriteTextFile(const std::wstring& path, const std::wstring& text, bool replace);

// Parses a decimal or 0x-prefixed hexadecimal number; 0 when it is none.
unsigned long long ParseNumber(const std::wstring& text);

}  // namespace tools
