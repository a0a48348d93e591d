// Reads the visible top-level windows of QL's desktop (the user's) and chooses
// each process's window (window_choice.h). Sends no window a message: a window
// of a hung or suspended process could never answer one. Titles come from
// InternalGetWindowText, the hung state from IsHungAppWindow (no answer for 5 s).
#pragma once

#include "ql/heap_array.h"
#include "ql/process_window.h"

namespace ql {

// Replaces `chosen` with one entry per process that shows a window, sorted by
// process id; false when the windows could not be read or memory ran out
// (`chosen` then holds what was read).
bool ReadDesktopWindows(HeapArray<ProcessWindow>& chosen);

}  // namespace ql
