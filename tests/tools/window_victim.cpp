// window_victim.exe TITLE BEAT [hang-on FILE]: a victim with one visible
// top-level window titled TITLE. It answers its messages until FILE exists,
// then never looks at its queue again (a hung program, as Windows judges one),
// while it keeps writing its beat.
// window_victim.exe windows N BEAT: N visible windows titled "window <i>", all answering.
// The beat, about every 100 ms over the start of BEAT:
//   "<beat> <tick ms> <state> <hwnd> <tick ms when it stopped answering, 0 before>"
// with state "answering" or "hung     " (fixed width), hwnd the first window's 32-bit handle.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tool_io.h"

namespace {

LRESULT CALLBACK VictimProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) ::PostQuitMessage(0);
  return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow(HINSTANCE instance, const std::wstring& title, int place) {
  return ::CreateWindowExW(0, L"QuellonWindowVictim", title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                           40 + place % 20 * 8, 40 + place % 20 * 8, 400, 300, nullptr, nullptr, instance,
                           nullptr);
}

bool Exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  std::vector<std::wstring> arguments = tools::Arguments();
  const bool many = arguments.size() == 3 && arguments[0] == L"windows";
  if (!many && arguments.size() != 2 && !(arguments.size() == 4 && arguments[2] == L"hang-on")) return 2;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = VictimProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = L"QuellonWindowVictim";
  ::RegisterClassW(&windowClass);
  HWND first = nullptr;
  const int count = many ? static_cast<int>(tools::ParseNumber(arguments[1])) : 1;
  for (int i = 0; i < count; ++i) {
    HWND window = MakeWindow(instance, many ? L"window " + std::to_wstring(i) : arguments[0], i);
    if (!window) return 3;
    if (!first) first = window;
  }
  tools::TBeatFile file(arguments[many ? 2 : 1]);
  if (!file.Open()) return 3;
  const std::wstring trigger = arguments.size() == 4 ? arguments[3] : std::wstring();
  ULONGLONG hungSince = 0;
  for (unsigned long long beat = 1;; ++beat) {
    if (!hungSince) {
      MSG message;
      while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return 0;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
      }
      if (!trigger.empty() && Exists(trigger)) hungSince = ::GetTickCount64();
    }
    char line[128];
    const int length =
        std::snprintf(line, sizeof line, "%010llu %020llu %-9s %010lu %020llu\n", beat, ::GetTickCount64(),
                      hungSince ? "hung" : "answering", HandleToUlong(first), hungSince);
    file.Write(line, length);
    // Hung: asleep, not waiting on the queue; answering: waits for messages or the next beat.
    if (hungSince)
      ::Sleep(100);
    else
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
}
