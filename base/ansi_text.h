#pragma once
// resume keeps its texts in the system code page; Win32's wide entry points
// take UTF-16. These convert between the two (no UI involved).

#include <string>
#include <string_view>

// UTF-16 form of system-code-page text; empty on a conversion failure.
std::wstring WidenAnsi(std::string_view text);
// System-code-page form of UTF-16 text (unmappable characters become '?').
std::string NarrowToAnsi(std::wstring_view text);
