// What the sample saw of one process's windows on the user's desktop: the
// title of its main window, how many more it had, and whether Windows judged
// one of them hung. Read before the sweep: afterwards every window of a swept
// process would read as hung.
#pragma once

#include <windows.h>

#include <cstddef>

namespace ql {

// A title is kept to this many UTF-16 units: enough to tell windows apart in a
// table cell, short enough that many fit the command line.
inline constexpr std::size_t kTitleChars = 80;

struct ProcessWindow {
  DWORD processId = 0;
  bool notResponding = false;
  unsigned moreWindows = 0;  // visible top-level windows besides the named one
  std::size_t titleLength = 0;
  wchar_t title[kTitleChars + 1] = {};
};

}  // namespace ql
