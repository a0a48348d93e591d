#pragma once
// Gives the screen back to the user's desktop when resume closes on its
// private desktop after the program that started it has gone. QL switches
// back itself when resume ends; a QL that was killed or crashed meanwhile
// would leave the user in front of an empty desktop.

#include <windows.h>

#include <string>

#include "base/unique_handle.h"

// The desktop calls, replaceable by tests: Wine reports "Default" as the input
// desktop whatever has been switched to, and switches nothing on screen.
struct TScreenCalls {
  // The name of the desktop that receives the user's input; false when it cannot be read.
  bool (*inputDesktopName)(std::string& name);
  // The name of the calling thread's desktop; false when it cannot be read.
  bool (*threadDesktopName)(std::string& name);
  // Makes "Default" the input desktop; true when it did.
  bool (*switchToUserDesktop)();
};

TScreenCalls SystemScreenCalls();

class TScreenReturn {
 public:
  explicit TScreenReturn(TScreenCalls calls = SystemScreenCalls()) : calls_(calls) {}

  // Takes a handle on the process that started this one, at start: its id
  // alone could name another process by the close. A parent created after this
  // process is not the starter (its id was reused): the starter has gone.
  void WatchStarter();
  // The same with a handle the caller found (null: the starter has gone).
  void WatchStarter(TKernelHandle starter);
  // At the close, once the window is hidden: when the starter has gone and this
  // thread's desktop (not "Default") is the input desktop, or the input desktop
  // cannot be read, switches to "Default". True when the switch was made.
  // Nothing before WatchStarter. Throws nothing.
  bool GiveBack() noexcept;

 private:
  TScreenCalls calls_;
  TKernelHandle starter_;
  bool watching_ = false;
};
