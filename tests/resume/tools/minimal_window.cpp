// The yardstick for the emergency window's start: the least a Windows program
// does to put a full-screen window on the screen. Placed as RESUME.EXE, QL
// starts it exactly as it starts resume. Started with "/-", as QL now starts
// resume before its sample, it does what resume must do first: makes its window
// hidden, reads its list from standard input up to the list's end mark (or the
// pipe's end), and only then shows the window. It ends by itself after 3
// seconds, or with "--stay" only when it is ended (the memory yardstick). Built
// with MINIMAL_REALTIME it first takes real-time priority, as resume does.

#include <windows.h>

#include <cstring>

#include "base/contract.h"

namespace {
LRESULT CALLBACK MinimalProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, message, wParam, lParam);
}
// Reads standard input until the list's end mark, a read that fails or the
// pipe's end: the time resume waits for its list, without parsing it.
void AwaitHandedList() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(input, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    if (std::memchr(buffer, quellon::kListEnd, got) != nullptr) return;
  }
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
#ifdef MINIMAL_REALTIME
  SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
#endif
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = MinimalProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = "MinimalWindow";
  RegisterClassA(&windowClass);
  const bool listFollows = std::strstr(commandLine, "/-") != nullptr;
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "MinimalWindow", "Minimal window",
                                WS_POPUP | (listFollows ? 0 : WS_VISIBLE), 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                                nullptr, instance, nullptr);
  if (listFollows) {
    AwaitHandedList();
    ShowWindow(window, SW_SHOW);
  }
  UpdateWindow(window);
  if (std::strstr(commandLine, "--stay") == nullptr) SetTimer(window, 1, 3000, nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER) DestroyWindow(window);
    DispatchMessageA(&message);
  }
  return 0;
}
