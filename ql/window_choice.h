// Which window names a process: the foreground window when it is the
// process's, else its largest visible unowned window (a titled one before an
// untitled one). A process with a hung window is named by a hung one, so the
// user reads the title of the window that stopped answering.
#pragma once

#include <windows.h>

#include <cstddef>

#include "ql/heap_array.h"
#include "ql/process_window.h"

namespace ql {

// One visible top-level window of the user's desktop as the reader saw it.
struct SeenWindow {
  DWORD processId = 0;
  bool foreground = false;
  bool owned = false;           // it has an owner window (a dialog, a tool palette)
  bool hung = false;            // IsHungAppWindow
  unsigned long long area = 0;  // in pixels
  std::size_t order = 0;        // place in the enumeration, topmost first
  std::size_t titleLength = 0;
  wchar_t title[kTitleChars + 1] = {};
};

// Sorts `seen` and makes one ProcessWindow per process that has a window to
// name, sorted by process id; false when memory runs out (`chosen` then holds
// what fitted).
bool ChooseProcessWindows(SeenWindow* seen, std::size_t count, HeapArray<ProcessWindow>& chosen);

// The chosen window of a process, or null; `chosen` sorted by process id.
const ProcessWindow* FindProcessWindow(const HeapArray<ProcessWindow>& chosen, DWORD processId);

}  // namespace ql
