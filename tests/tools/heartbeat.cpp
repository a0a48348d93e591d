// heartbeat.exe FILE: a victim that proves it runs. Every ~100 ms it rewrites
// FILE with "<beat count> <tick count in ms>"; a suspended heartbeat stops counting.
#include <windows.h>

#include <string>

#include "tool_io.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::vector<std::wstring> arguments = tools::Arguments();
  if (arguments.empty()) return 2;
  for (unsigned long long beat = 1;; ++beat) {
    std::wstring line = std::to_wstring(beat) + L" " + std::to_wstring(::GetTickCount64()) + L"\n";
    tools::WriteTextFile(arguments[0], line, true);
    ::Sleep(100);
  }
}
