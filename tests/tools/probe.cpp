// probe.exe: stands in for a program that another one starts (copied as
// RESUME.EXE beside QL.exe). It records how it was started, may wait, may
// resume the processes listed after "/" on its command line, and ends with 0.
// Creates no window, unless told to stand in for a resume that hangs.
// Controlled by the environment (passed on by its starter):
//   QUELLON_PROBE_OUT        file to append the record to (required)
//   QUELLON_PROBE_RELEASE    wait until this file exists (at most QUELLON_PROBE_TIMEOUT_MS, default 120000)
//   QUELLON_PROBE_DELAY_MS   or: sleep this long
//   QUELLON_PROBE_CPU=1      record every process's CPU time from the system-wide reading
//                            (what the processes QL just suspended had used in all)
//   QUELLON_PROBE_RESUME=1   resume every process listed as "/<pid>;<pid>;..." before ending
//                            (an item "<pid>:<share>" names the process <pid>)
//   QUELLON_PROBE_HANG=1     instead of all that: show a window on its desktop, answer its messages
//                            until the release file exists (or at once without one), then stop
//                            pumping for good (a hung resume)
// Started as "resume.exe /-", it first reads the list QL hands over through
// its standard input (up to the end mark) and records it as "list=/<items>",
// or "list=none" when the pipe ended without one; the list then stands for the
// command line's.
// Record: "start", "command_line=...", "desktop=...", "pid=<own id>", ["list=..."], "cpu=<pid> <100 ns units>" (with CPU=1),
// "resumed=<n>" (with RESUME=1), "end";
// with HANG=1: "start", "command_line=...", "desktop=...", "window=<hwnd>", "hung".
#include <windows.h>

#include <cwctype>
#include <string>

#include "base/process_reading.h"
#include "tool_io.h"

namespace {

std::wstring ThreadDesktopName() {
  wchar_t name[MAX_PATH] = {};
  DWORD needed = 0;
  HDESK desktop = ::GetThreadDesktop(::GetCurrentThreadId());
  if (!::GetUserObjectInformationW(desktop, UOI_NAME, name, sizeof(name), &needed)) return L"?";
  return name;
}

void WaitForRelease(const std::wstring& releaseFile) {
  DWORD timeout =
      static_cast<DWORD>(tools::ParseNumber(tools::Environment(L"QUELLON_PROBE_TIMEOUT_MS", L"120000")));
  for (DWORD waited = 0; waited < timeout; waited += 50) {
    if (::GetFileAttributesW(releaseFile.c_str()) != INVALID_FILE_ATTRIBUTES) return;
    ::Sleep(50);
  }
}

// One line "cpu=<pid> <kernel and user time>" per process of a system-wide reading.
std::wstring CpuTimes() {
  TProcessReading reading;
  if (!reading.Take()) return L"cpu=none\n";
  std::wstring lines;
  reading.ForEach([&](const TProcessFigures& process) {
    lines += L"cpu=" + std::to_wstring(process.processId) + L" " + std::to_wstring(process.CpuTime()) + L"\n";
  });
  return lines;
}

// Resumes the processes after the first "/" of the command line, whose items
// are "<pid>" or "<pid>:<share>" joined by ";"; returns how many woke.
int ResumeListed(const std::wstring& commandLine) {
  using NtProcessCall = LONG(NTAPI*)(HANDLE);
  auto resume = reinterpret_cast<NtProcessCall>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtResumeProcess")));
  size_t slash = commandLine.find(L'/');
  if (resume == nullptr || slash == std::wstring::npos) return 0;
  int resumed = 0;
  std::wstring number;
  bool inShare = false;
  for (size_t i = slash + 1; i <= commandLine.size(); ++i) {
    if (i < commandLine.size() && commandLine[i] != L';' && (inShare || commandLine[i] == L':')) {
      inShare = true;  // a share, not a process id
      continue;
    }
    inShare = false;
    if (i < commandLine.size() && std::iswdigit(commandLine[i])) {
      number += commandLine[i];
      continue;
    }
    if (!number.empty()) {
      HANDLE process =
          ::OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, static_cast<DWORD>(tools::ParseNumber(number)));
      if (process != nullptr) {
        if (resume(process) >= 0) ++resumed;
        ::CloseHandle(process);
      }
      number.clear();
    }
  }
  return resumed;
}

// Shows a window and answers its messages until the release file exists, then
// never looks at a message again.
[[noreturn]] void HangWithWindow(const std::wstring& out, const std::wstring& release) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = ::DefWindowProcW;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"QuellonProbeHung";
  ::RegisterClassW(&windowClass);
  HWND window =
      ::CreateWindowExW(0, windowClass.lpszClassName, L"probe hung", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                        320, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
  ::UpdateWindow(window);
  tools::WriteTextFile(out, L"window=" + std::to_wstring(HandleToUlong(window)) + L"\n", false);
  for (;;) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    if (release.empty() || ::GetFileAttributesW(release.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  tools::WriteTextFile(out, L"hung\n", false);
  for (;;) ::Sleep(INFINITE);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::wstring out = tools::Environment(L"QUELLON_PROBE_OUT");
  if (out.empty()) return 2;
  std::wstring commandLine = ::GetCommandLineW();
  tools::WriteTextFile(
      out,
      L"start\ncommand_line=" + commandLine + L"\ndesktop=" + ThreadDesktopName() + L"\npid=" +
          std::to_wstring(::GetCurrentProcessId()) + L"\n",
      false);
  if (commandLine.size() >= 3 && commandLine.compare(commandLine.size() - 3, 3, L" /-") == 0) {
    const std::wstring list = tools::HandedList();
    tools::WriteTextFile(out, L"list=" + list + L"\n", false);
    commandLine = L"resume.exe " + list;
  }
  if (tools::Environment(L"QUELLON_PROBE_CPU") == L"1") tools::WriteTextFile(out, CpuTimes(), false);
  std::wstring release = tools::Environment(L"QUELLON_PROBE_RELEASE");
  if (tools::Environment(L"QUELLON_PROBE_HANG") == L"1") HangWithWindow(out, release);
  if (!release.empty()) {
    WaitForRelease(release);
  } else {
    ::Sleep(static_cast<DWORD>(tools::ParseNumber(tools::Environment(L"QUELLON_PROBE_DELAY_MS", L"0"))));
  }
  if (tools::Environment(L"QUELLON_PROBE_RESUME") == L"1") {
    tools::WriteTextFile(out, L"resumed=" + std::to_wstring(ResumeListed(commandLine)) + L"\n", false);
  }
  tools::WriteTextFile(out, L"end\n", false);
  return 0;
}
