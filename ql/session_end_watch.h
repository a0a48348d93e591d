// QL at the end of the session. During an activation QL's window thread is
// busy on the road and takes no message, so a thread of its own keeps a
// hidden top-level window for the whole life of QL, which Windows sends
// WM_QUERYENDSESSION and WM_ENDSESSION. When the session ends during an
// activation it wakes the processes of the sweep, so that they can save their
// work before Windows ends them.
#pragma once

#include <windows.h>

#include "ql/sweep_guard.h"

namespace ql {

inline constexpr wchar_t kSessionEndWindowClass[] = L"QuellonSessionEnd";

// Starts the thread and waits until its window is there (or the thread could
// not make it); false when there is none.
bool StartSessionEndWatch(HINSTANCE instance);

// The activation's guard is told of the end of the session while this lives.
class SessionEndWatched {
 public:
  explicit SessionEndWatched(SweepGuard& guard);
  ~SessionEndWatched();
  SessionEndWatched(const SessionEndWatched&) = delete;
  SessionEndWatched& operator=(const SessionEndWatched&) = delete;
};

}  // namespace ql
