/*
 * Starts a heartbeat program as a child process and tells from outside whether it runs, by the
 * counter it keeps writing to a temp file. The constructor waits for the first beats, and Beating
 * later looks for a higher count than its first reading.
 */
#include "victims.h"

#include <cstdio>
#include <cstdlib>

std::string TestFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

TVictim::TVictim(const std::string& program, bool busy) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  char name[MAX_PATH] = {};
  // With 0 as the number the call also creates the file under a unique name, so the destructor has
  // to delete it.
  GetTempFileNameA(temp, "hb", 0, name);
  heartbeat_ = name;
  std::string commandLine =
      "\"" + TestFolder() + program + "\" \"" + heartbeat_ + "\"" + (busy ? " busy" : "");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info))
    return;
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  pid_ = info.dwProcessId;
  // Running once it has beaten.
  for (int i = 0; i < 200 && Beat() < 1; ++i) Sleep(20);
}

TVictim::~TVictim() {
  if (process_) {
    TerminateProcess(process_, 1);
    // TerminateProcess returns before the process is gone, and a victim still holding the file
    // open could make the delete below fail.
    WaitForSingleObject(process_, 5000);
    CloseHandle(process_);
  }
  DeleteFileA(heartbeat_.c_str());
}

bool TVictim::Suspend() const {
  using TNtSuspendProcess = LONG(NTAPI*)(HANDLE);
  const auto suspend = reinterpret_cast<TNtSuspendProcess>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtSuspendProcess")));
  // A negative NTSTATUS is a failure.
  return suspend && process_ && suspend(process_) >= 0;
}

long TVictim::Beat() const {
  FILE* file = std::fopen(heartbeat_.c_str(), "rb");
  if (!file) return -1;
  unsigned long pid = 0;
  long beat = -1;
  // An empty file, as before the first beat, reads as -1.
  if (std::fscanf(file, "%lu %ld", &pid, &beat) != 2) beat = -1;
  std::fclose(file);
  return beat;
}

bool TVictim::Beating(DWORD ms) const {
  const long first = Beat();
  const DWORD start = GetTickCount();
  // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
  while (GetTickCount() - start < ms) {
    Sleep(25);
    if (Beat() > first) return true;
  }
  return false;
}

bool TVictim::Ends(DWORD ms, DWORD& exitCode) const {
  if (WaitForSingleObject(process_, ms) != WAIT_OBJECT_0) return false;
  return GetExitCodeProcess(process_, &exitCode) != 0;
}
