// heartbeat.exe FILE: a victim that proves it runs. Every ~100 ms it writes
// "<beat count> <tick count in ms>" over the start of FILE; a suspended
// heartbeat stops counting. The line has a fixed width and the file is never
// truncated, so a reader on the other side never sees it empty or half long.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tool_io.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::vector<std::wstring> arguments = tools::Arguments();
  if (arguments.empty()) return 2;
  HANDLE file = ::CreateFileW(arguments[0].c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  for (unsigned long long beat = 1;; ++beat) {
    char line[64];
    int length = std::snprintf(line, sizeof(line), "%010llu %020llu\n", beat, ::GetTickCount64());
    OVERLAPPED atStart = {};
    DWORD written = 0;
    ::WriteFile(file, line, static_cast<DWORD>(length), &written, &atStart);
    ::Sleep(100);
  }
}
