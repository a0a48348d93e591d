#pragma once
// Victim processes for the window tests: heartbeat programs from the test's
// own folder, started, suspended and watched from the test.

#include <windows.h>

#include <string>

class TVictim {
 public:
  // Starts `program` (e.g. "victim_alpha.exe") from the test's folder.
  explicit TVictim(const std::string& program, bool busy = false);
  ~TVictim();  // ends the victim if it still runs
  TVictim(const TVictim&) = delete;
  TVictim& operator=(const TVictim&) = delete;

  DWORD Pid() const { return pid_; }
  HANDLE Process() const { return process_; }
  // NtSuspendProcess once; true on success.
  bool Suspend() const;
  // True when the heartbeat moves within `ms` milliseconds.
  bool Beating(DWORD ms = 600) const;
  // True when the process ends within `ms`; its exit code in `exitCode`.
  bool Ends(DWORD ms, DWORD& exitCode) const;

 private:
  long Beat() const;
  std::string heartbeat_;
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
};

// The folder of the running test program, with a trailing backslash.
std::string TestFolder();
