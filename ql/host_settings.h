// QL's access to the settings key and to its log-on entry.
#pragma once

#include <windows.h>

namespace ql {

// Reads the named value of the settings key (base/contract.h) into data by the
// one DWORD rule (base/registry_dword.h); returns the Win32 error code and
// leaves data untouched on failure.
LONG ReadHostSetting(const wchar_t* valueName, DWORD& data);

// Stores the window handle as "HWND" (REG_DWORD) when the settings key exists;
// returns false when the key cannot be opened or written.
bool StoreHostWindow(HWND window);

// Writes (autoRun) or removes the "Quellon" value of the per-user Run key;
// returns false when the Run key cannot be opened or created.
bool UpdateRunEntry(bool autoRun, const wchar_t* command);

}  // namespace ql
