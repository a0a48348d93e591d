// stand_in_resume.exe: stands in for RESUME.EXE (copied under that name beside
// QL.exe) where a fault scenario needs a resume that misbehaves in a way the
// real one cannot be made to. What it does comes from the environment, which
// reaches it through QL:
//   QUELLON_STAND_IN=spin       a runaway resume: it raises itself to the real-time
//                               class, binds itself to one processor and spins
//                               for good without a window
//   QUELLON_STAND_IN=end-one    ends the process QUELLON_STAND_IN_END when it is on
//                               its list (as End process would, exit code 77), starts the program
//                               QUELLON_STAND_IN_OUTSIDER with the argument
//                               QUELLON_STAND_IN_OUTSIDER_ARG and suspends it (a
//                               process nobody listed), then exits with ResumeFault
//   QUELLON_STAND_IN_OUT        file to append the record to (required)
// Started as "resume.exe /-", it takes its list from its pipe (tools::HandedList).
// Record: "start <pid>", then "spinning" or "ended <pid>", "outsider <pid>", "exit".
#include <windows.h>

#include <cwctype>
#include <string>

#include "base/contract.h"
#include "tool_io.h"

namespace {

std::wstring Out() { return tools::Environment(L"QUELLON_STAND_IN_OUT"); }
void Record(const std::wstring& line) { tools::WriteTextFile(Out(), line + L"\n", false); }

// True when processId is an item of the list after "/" ("1234" or
// "1234:<share>" between ";"): the command line's, or the one handed through
// the pipe after "/-".
bool Listed(DWORD processId) {
  std::wstring commandLine = tools::ListOfStart(::GetCommandLineW());
  size_t slash = commandLine.find(quellon::kListPrefix);
  if (slash == std::wstring::npos) return false;
  std::wstring digits;
  bool inItem = true;
  for (size_t i = slash + 1; i <= commandLine.size(); ++i) {
    wchar_t c = i < commandLine.size() ? commandLine[i] : quellon::kItemSeparator;
    if (c == quellon::kItemSeparator) {
      if (!digits.empty() && tools::ParseNumber(digits) == processId) return true;
      digits.clear();
      inItem = true;
    } else if (inItem && std::iswdigit(c)) {
      digits += c;
    } else {
      inItem = false;  // the share after ":"
    }
  }
  return false;
}

[[noreturn]] void Spin() {
  ::SetPriorityClass(::GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
  ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  ::SetProcessAffinityMask(::GetCurrentProcess(), 1);
  Record(L"spinning");
  volatile unsigned long long turns = 0;
  for (;;) {
    turns = turns + 1;
  }
}

// True once the outsider's beat file holds its first line (20 s at most): a
// process suspended before its first beat could not be told from one that never ran.
bool FirstBeatWritten(const std::wstring& beatFile) {
  for (int waited = 0; waited < 20000; waited += 50) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (::GetFileAttributesExW(beatFile.c_str(), GetFileExInfoStandard, &data) &&
        (data.nFileSizeLow != 0 || data.nFileSizeHigh != 0)) {
      return true;
    }
    ::Sleep(50);
  }
  return false;
}

// Starts the outsider, waits for its first beat, and suspends it.
DWORD StartSuspendedOutsider() {
  std::wstring program = tools::Environment(L"QUELLON_STAND_IN_OUTSIDER");
  std::wstring beatFile = tools::Environment(L"QUELLON_STAND_IN_OUTSIDER_ARG");
  std::wstring commandLine = L"\"" + program + L"\" \"" + beatFile + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started = {};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
    return 0;
  }
  if (!FirstBeatWritten(beatFile)) {
    ::TerminateProcess(started.hProcess, 1);
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return 0;
  }
  using TNtProcessCall = LONG(NTAPI*)(HANDLE);
  auto suspend = reinterpret_cast<TNtProcessCall>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtSuspendProcess")));
  bool suspended = suspend != nullptr && suspend(started.hProcess) >= 0;
  ::CloseHandle(started.hThread);
  ::CloseHandle(started.hProcess);
  return suspended ? started.dwProcessId : 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (Out().empty()) return 2;
  Record(L"start " + std::to_wstring(::GetCurrentProcessId()));
  std::wstring mode = tools::Environment(L"QUELLON_STAND_IN");
  if (mode == L"spin") Spin();
  if (mode != L"end-one") return 2;
  DWORD victim = static_cast<DWORD>(tools::ParseNumber(tools::Environment(L"QUELLON_STAND_IN_END")));
  HANDLE process = Listed(victim) ? ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, victim) : nullptr;
  if (process != nullptr && ::TerminateProcess(process, 77) &&
      ::WaitForSingleObject(process, 10000) == WAIT_OBJECT_0) {
    Record(L"ended " + std::to_wstring(victim));
  }
  if (process != nullptr) ::CloseHandle(process);
  Record(L"outsider " + std::to_wstring(StartSuspendedOutsider()));
  Record(L"exit");
  return static_cast<int>(quellon::ResumeFault);
}
