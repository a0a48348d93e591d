// cpu_victim.exe: a victim that uses the processor on cue.
//   cpu_victim.exe burn MS BEAT       spins until its own CPU time reaches MS ms, then idles
//   cpu_victim.exe spin-on FILE BEAT  idles until FILE exists, then spins for good
//   cpu_victim.exe spin BEAT          spins for good
// Like heartbeat.exe it proves it runs: about every 100 ms it writes
// "<beat> <tick ms> <state>" (fixed width; state "burning", "idle" or
// "spinning") into its beat file BEAT.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tool_io.h"

namespace {

class TBeat {
 public:
  explicit TBeat(const std::wstring& path) : file_(path) {}
  bool Open() const { return file_.Open(); }
  // Writes the next beat when ~100 ms have passed since the last one (or force).
  void Beat(const char* state, bool force = false) {
    ULONGLONG now = ::GetTickCount64();
    if (!force && now - last_ < 100) return;
    last_ = now;
    char line[64];
    int length = std::snprintf(line, sizeof(line), "%010llu %020llu %-8s\n", ++beat_, now, state);
    file_.Write(line, length);
  }

 private:
  tools::TBeatFile file_;
  unsigned long long beat_ = 0;
  ULONGLONG last_ = 0;
};

// The calling thread's own CPU time in ms.
ULONGLONG OwnCpuMs() {
  FILETIME creation, exit, kernel, user;
  if (!::GetThreadTimes(::GetCurrentThread(), &creation, &exit, &kernel, &user)) return 0;
  ULARGE_INTEGER k{{kernel.dwLowDateTime, kernel.dwHighDateTime}};
  ULARGE_INTEGER u{{user.dwLowDateTime, user.dwHighDateTime}};
  return (k.QuadPart + u.QuadPart) / 10000;
}

volatile unsigned long long sink = 0;
void Work() {
  for (int i = 0; i < 100000; ++i) sink = sink + static_cast<unsigned long long>(i) * 2654435761u;
}

[[noreturn]] void SpinForGood(TBeat& beat) {
  beat.Beat("spinning", true);
  for (;;) {
    Work();
    beat.Beat("spinning");
  }
}

[[noreturn]] void IdleForGood(TBeat& beat) {
  for (;;) {
    beat.Beat("idle", true);
    ::Sleep(100);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::vector<std::wstring> arguments = tools::Arguments();
  if (arguments.size() < 2) return 2;
  const std::wstring& mode = arguments[0];
  TBeat beat(arguments.back());
  if (!beat.Open()) return 3;
  if (mode == L"spin" && arguments.size() == 2) SpinForGood(beat);
  if (mode == L"burn" && arguments.size() == 3) {
    const ULONGLONG budget = tools::ParseNumber(arguments[1]);
    beat.Beat("burning", true);
    while (OwnCpuMs() < budget) {
      Work();
      beat.Beat("burning");
    }
    IdleForGood(beat);
  }
  if (mode == L"spin-on" && arguments.size() == 3) {
    for (;;) {
      if (::GetFileAttributesW(arguments[1].c_str()) != INVALID_FILE_ATTRIBUTES) SpinForGood(beat);
      beat.Beat("idle", true);
      ::Sleep(50);
    }
  }
  return 2;
}
