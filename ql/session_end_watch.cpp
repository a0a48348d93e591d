#include "ql/session_end_watch.h"

#include "ql/handles.h"

namespace ql {

namespace {

// The guard of the activation under way, or null; taken under the lock by
// the watch's thread and by the road's.
class GuardLock {
 public:
  GuardLock() { ::InitializeCriticalSection(&section_); }
  void Enter() { ::EnterCriticalSection(&section_); }
  void Leave() { ::LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};
GuardLock Lock;
SweepGuard* WatchedGuard = nullptr;

// What the watch's thread needs at its start; it outlives a start that gave up waiting.
struct WatchStart {
  HINSTANCE instance = nullptr;
  HANDLE ready = nullptr;
  bool made = false;
};
WatchStart Start;
// Window creation needs only the system; a start that takes longer than this
// leaves QL without the watch rather than without its hotkey.
constexpr DWORD kWatchStartLimitMs = 10000;

LRESULT CALLBACK SessionEndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_QUERYENDSESSION:
      return TRUE;  // QL never holds the session up
    case WM_ENDSESSION:
      if (wParam != FALSE) {
        Lock.Enter();
        if (WatchedGuard != nullptr) WatchedGuard->SessionEnding();
        Lock.Leave();
      }
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

DWORD WINAPI Watch(void* parameter) {
  auto* start = static_cast<WatchStart*>(parameter);
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = SessionEndProc;
  windowClass.hInstance = start->instance;
  windowClass.lpszClassName = kSessionEndWindowClass;
  ::RegisterClassW(&windowClass);
  // Top-level (a message-only window hears no end of the session), never shown.
  HWND window = ::CreateWindowExW(WS_EX_TOOLWINDOW, kSessionEndWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, start->instance, nullptr);
  start->made = window != nullptr;
  ::SetEvent(start->ready);
  if (window == nullptr) return 0;
  MSG message = {};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
  return 0;
}

}  // namespace

bool StartSessionEndWatch(HINSTANCE instance) {
  if (Start.ready != nullptr) return false;  // one watch per process
  Start.instance = instance;
  Start.ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);  // kept with Start for QL's life
  if (Start.ready == nullptr) return false;
  // The thread runs for the life of QL; its handle is not needed.
  UniqueHandle thread(::CreateThread(nullptr, 0, Watch, &Start, 0, nullptr));
  if (!thread) return false;
  const HANDLE readyOrEnded[] = {Start.ready, thread.Get()};
  return ::WaitForMultipleObjects(2, readyOrEnded, FALSE, kWatchStartLimitMs) == WAIT_OBJECT_0 && Start.made;
}

SessionEndWatched::SessionEndWatched(SweepGuard& guard) {
  Lock.Enter();
  WatchedGuard = &guard;
  Lock.Leave();
}

SessionEndWatched::~SessionEndWatched() {
  Lock.Enter();
  WatchedGuard = nullptr;
  Lock.Leave();
}

}  // namespace ql
