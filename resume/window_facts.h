#pragma once
// What QL saw of a listed process's windows on the user's desktop at the
// hotkey, before anything was suspended: the title of its main window, how many
// more windows it had and whether Windows judged one of them hung.

#include <string>

struct TWindowFacts {
  std::string title;  // UTF-8; control characters read as blanks
  int moreWindows = 0;
  bool notResponding = false;

  bool operator==(const TWindowFacts&) const = default;
};
