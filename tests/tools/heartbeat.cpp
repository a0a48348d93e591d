// heartbeat.exe FILE: a victim that proves it runs. Every ~100 ms it writes
// "<beat count> <tick count in ms>" (fixed width) into its beat file FILE; a
// suspended heartbeat stops counting.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tool_io.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::vector<std::wstring> arguments = tools::Arguments();
  if (arguments.empty()) return 2;
  tools::TBeatFile file(arguments[0]);
  if (!file.Open()) return 3;
  for (unsigned long long beat = 1;; ++beat) {
    char line[64];
    int length = std::snprintf(line, sizeof(line), "%010llu %020llu\n", beat, ::GetTickCount64());
    file.Write(line, length);
    ::Sleep(100);
  }
}
