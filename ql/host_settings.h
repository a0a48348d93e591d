// QL's access to the settings key and to its log-on entry.
#pragma once

#include <windows.h>

namespace ql {

// HKEY_CURRENT_USER path of the settings key shared with resume.
inline constexpr wchar_t kSettingsKeyPath[] = L"Software\\Corvanti Sp\\Quellon";

// Reads up to 4 bytes of the named settings value into data (type not examined);
// returns the Win32 error code and leaves data untouched on failure.
LONG ReadHostSetting(const wchar_t* valueName, DWORD& data);

// Stores the window handle as "HWND" (REG_DWORD) when the settings key exists;
// returns false when the key cannot be opened or written.
bool StoreHostWindow(HWND window);

// Writes (autoRun) or removes the "Quellon" value of the per-user Run key;
// returns false when the Run key cannot be opened or created.
bool UpdateRunEntry(bool autoRun, const wchar_t* command);

}  // namespace ql
