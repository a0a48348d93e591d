// A victim for the end-to-end tests: writes "<pid> <beat>" (the beat of a
// fixed width) into its beat file every 50 ms while it runs, so the test sees
// whether it is suspended.
// "victim.exe FILE busy" spins on the CPU between beats instead of sleeping.

#include <windows.h>

#include <cstdio>
#include <string>

#include "tool_io.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::vector<std::wstring> arguments = tools::Arguments();
  if (arguments.empty()) return 2;
  const bool busy = arguments.size() > 1 && arguments[1] == L"busy";
  tools::TBeatFile file(arguments[0]);
  if (!file.Open()) return 3;
  volatile unsigned long long spin = 0;  // keeps the busy loop from being optimised away
  for (unsigned long beat = 0;; ++beat) {
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%lu %010lu\n", GetCurrentProcessId(), beat);
    file.Write(line, length);
    if (!busy) {
      Sleep(50);
      continue;
    }
    const DWORD until = GetTickCount() + 50;
    while (static_cast<LONG>(GetTickCount() - until) < 0) spin = spin + 1;
  }
}
