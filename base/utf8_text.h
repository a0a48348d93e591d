#pragma once
// resume keeps its texts as UTF-8, so every name reaches the screen whole,
// whatever the system code page holds; Win32's wide entry points take UTF-16.
// These convert between the two (no UI involved).

#include <string>
#include <string_view>

// UTF-16 form of UTF-8 text; a malformed sequence becomes U+FFFD (Windows XP
// drops it instead). Empty on a conversion failure.
std::wstring WidenUtf8(std::string_view text);
// UTF-8 form of UTF-16 text; an unpaired surrogate becomes U+FFFD on Vista and later.
std::string NarrowToUtf8(std::wstring_view text);
