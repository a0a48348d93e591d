// A victim for the end-to-end tests: writes "<pid> <beat>" over the start of
// its heartbeat file every 50 ms while it runs, so the test sees whether it is
// suspended. The beat has a fixed width and the file is never truncated after
// the start, so a victim suspended between two beats leaves a whole line and a
// reader never sees the file empty.
// "victim.exe FILE busy" spins on the CPU between beats instead of sleeping.

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

void WriteBeat(HANDLE file, unsigned long beat) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%lu %010lu\n", GetCurrentProcessId(), beat);
  OVERLAPPED atStart = {};
  DWORD written = 0;
  WriteFile(file, text, static_cast<DWORD>(length), &written, &atStart);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const bool busy = argc > 2 && std::strcmp(argv[2], "busy") == 0;
  HANDLE file = CreateFileA(argv[1], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  volatile unsigned long long spin = 0;  // keeps the busy loop from being optimised away
  for (unsigned long beat = 0;; ++beat) {
    WriteBeat(file, beat);
    if (!busy) {
      Sleep(50);
      continue;
    }
    const DWORD until = GetTickCount() + 50;
    while (static_cast<LONG>(GetTickCount() - until) < 0) spin = spin + 1;
  }
}
