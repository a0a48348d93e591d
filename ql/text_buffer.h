// Bounded copies into QL's fixed wide-text buffers.
#pragma once

#include <cstddef>

namespace ql {

// Appends text to the null-terminated buffer of capacity characters; returns
// false (and appends what fits) when the whole text does not fit.
bool AppendText(wchar_t* buffer, std::size_t capacity, const wchar_t* text);

// Appends narrow ASCII text (a name of base/contract.h) as wide characters; as AppendText.
bool AppendAsciiText(wchar_t* buffer, std::size_t capacity, const char* text);

// Copies text into the buffer; returns false (keeping what fits) when it does not fit.
bool CopyText(wchar_t* buffer, std::size_t capacity, const wchar_t* text);

}  // namespace ql
