// wintool.exe: window and process helpers for tests driven from Linux.
//   wintool find CLASS OUTFILE            writes "none", or "hwnd=<n> visible=<0|1> topmost=<0|1>
//                                         toolwindow=<0|1> rect=<l>,<t>,<r>,<b> client=<x>,<y> title=<text>"
//                                         (client: the client area's top-left corner on the screen)
//   wintool post CLASS|#HWND MSG WPARAM LPARAM
//                                         posts a message (numbers decimal or 0x hex; MSG may also be the
//                                         name of a registered message, e.g. TaskbarCreated); exit 1 when
//                                         no window
//   wintool sink CLASS LOGFILE [shown]    creates a window of class CLASS (hidden, or shown as a small
//                                         window titled "wintool sink" that can take the X focus), writes
//                                         "hwnd=<n>" and then one "msg=<n> wparam=<n> lparam=<n>" line per
//                                         message from WM_USER on; ends on WM_CLOSE
//   wintool hung CLASS|#HWND OUTFILE      writes "hung=<0|1>", IsHungAppWindow of the window (no message
//                                         is sent), or "none" when there is no such window
//   wintool answers CLASS                 sends WM_NULL to the window (2 s at most); exit 0 when its thread
//                                         took it, 1 when not, 4 when there is no such window
//   wintool texts CLASS OUTFILE           writes the texts of the window's children, one per line
//                                         ("none" when there is no such window); CLASS "#32770" is a message
//                                         box
//   wintool ps OUTFILE                    one "<pid> <image name>" line per process, in snapshot order
//   wintool images OUTFILE                one "<pid>|<image name>|<full image path>" line per process, in
//                                         snapshot order; the path is empty when it cannot be read
//   wintool mutex NAME LOGFILE            creates and owns the named mutex, writes "held" (or "exists"
//                                         when it was there already) and holds it until LOGFILE is deleted
//   wintool hotkey MODIFIERS VK LOGFILE   registers the hotkey for a hidden window of its own, writes
//                                         "registered" or "refused" and holds it until LOGFILE is deleted
//   wintool tray add|modify|delete #HWND ID OUTFILE
//                                         Shell_NotifyIconW on the icon (HWND, ID), as any program may;
//                                         writes "ok" or "failed"
//   wintool load DLL OUTFILE              LoadLibraryW(DLL) as given (a bare name searches this program's
//                                         folder first); writes the loaded module's path, or "failed <error>"
//   wintool handed EVENT OUTFILE          reads its standard input up to a line's end and writes
//                                         "list=<what came>" ("list=none" when it ended first), then
//                                         resets the event of handle value EVENT, were it inherited, and
//                                         writes "event=reset" or "event=absent"
// "hwnd" numbers are the 32-bit handle values, as the registry stores them.
#include <windows.h>
// shellapi.h and tlhelp32.h build on windows.h.
#include <shellapi.h>
#include <tlhelp32.h>

#include <cstdint>
#include <string>

#include "tool_io.h"

namespace {

std::wstring SinkLog;

std::wstring Decimal(unsigned long long value) { return std::to_wstring(value); }

HWND FindTarget(const std::wstring& classOrHandle) {
  if (!classOrHandle.empty() && classOrHandle[0] == L'#') {
    return static_cast<HWND>(LongToHandle(static_cast<LONG>(tools::ParseNumber(classOrHandle.substr(1)))));
  }
  return ::FindWindowW(classOrHandle.c_str(), nullptr);
}

int Find(const std::wstring& windowClass, const std::wstring& out) {
  HWND window = ::FindWindowW(windowClass.c_str(), nullptr);
  if (window == nullptr) return tools::WriteTextFile(out, L"none\n", true) ? 0 : 3;
  RECT rect = {};
  ::GetWindowRect(window, &rect);
  LONG_PTR exStyle = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
  POINT client = {};
  ::ClientToScreen(window, &client);
  wchar_t title[256] = {};
  ::GetWindowTextW(window, title, 256);
  std::wstring line =
      L"hwnd=" + Decimal(HandleToUlong(window)) + L" visible=" + Decimal(::IsWindowVisible(window) ? 1 : 0) +
      L" topmost=" + Decimal((exStyle & WS_EX_TOPMOST) ? 1 : 0) + L" toolwindow=" +
      Decimal((exStyle & WS_EX_TOOLWINDOW) ? 1 : 0) + L" rect=" + std::to_wstring(rect.left) + L"," +
      std::to_wstring(rect.top) + L"," + std::to_wstring(rect.right) + L"," + std::to_wstring(rect.bottom) +
      L" client=" + std::to_wstring(client.x) + L"," + std::to_wstring(client.y) + L" title=" + title + L"\n";
  return tools::WriteTextFile(out, line, true) ? 0 : 3;
}

int Hung(const std::wstring& classOrHandle, const std::wstring& out) {
  HWND window = FindTarget(classOrHandle);
  if (window == nullptr || !::IsWindow(window)) return tools::WriteTextFile(out, L"none\n", true) ? 0 : 3;
  const std::wstring line = L"hung=" + Decimal(::IsHungAppWindow(window) ? 1 : 0) + L"\n";
  return tools::WriteTextFile(out, line, true) ? 0 : 3;
}

int Post(const std::vector<std::wstring>& arguments) {
  HWND window = FindTarget(arguments[1]);
  if (window == nullptr || !::IsWindow(window)) return 1;
  UINT message = static_cast<UINT>(tools::ParseNumber(arguments[2]));
  if (message == 0 && !arguments[2].empty() && (arguments[2][0] < L'0' || arguments[2][0] > L'9')) {
    message = ::RegisterWindowMessageW(arguments[2].c_str());
  }
  WPARAM wParam = static_cast<WPARAM>(tools::ParseNumber(arguments[3]));
  LPARAM lParam = static_cast<LPARAM>(tools::ParseNumber(arguments[4]));
  return ::PostMessageW(window, message, wParam, lParam) ? 0 : 3;
}

// A thread that takes a sent message is back in its message loop.
int Answers(const std::wstring& windowClass) {
  HWND window = ::FindWindowW(windowClass.c_str(), nullptr);
  if (window == nullptr) return 4;
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result) != 0 ? 0 : 1;
}

LRESULT CALLBACK SinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER) {
    tools::WriteTextFile(SinkLog,
                         L"msg=" + Decimal(message) + L" wparam=" + Decimal(wParam) + L" lparam=" +
                             Decimal(static_cast<unsigned long long>(lParam)) + L"\n",
                         false);
    return 0;
  }
  if (message == WM_CLOSE) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

int Sink(const std::wstring& windowClass, const std::wstring& log, bool shown) {
  SinkLog = log;
  WNDCLASSW sinkClass = {};
  sinkClass.lpfnWndProc = SinkProc;
  sinkClass.hInstance = ::GetModuleHandleW(nullptr);
  sinkClass.lpszClassName = windowClass.c_str();
  if (!::RegisterClassW(&sinkClass)) return 3;
  HWND window = ::CreateWindowExW(0, windowClass.c_str(), L"wintool sink", WS_OVERLAPPEDWINDOW, 0, 0, 160, 60,
                                  nullptr, nullptr, sinkClass.hInstance, nullptr);
  if (window == nullptr) return 3;
  if (shown) ::ShowWindow(window, SW_SHOWNOACTIVATE);
  tools::WriteTextFile(log, L"hwnd=" + Decimal(HandleToUlong(window)) + L"\n", true);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
  return 0;
}

BOOL CALLBACK CollectChildText(HWND child, LPARAM texts) {
  wchar_t text[1024] = {};
  ::GetWindowTextW(child, text, 1024);
  *reinterpret_cast<std::wstring*>(texts) += std::wstring(text) + L"\n";
  return TRUE;
}

int ChildTexts(const std::wstring& windowClass, const std::wstring& out) {
  HWND window = ::FindWindowW(windowClass.c_str(), nullptr);
  if (window == nullptr) return tools::WriteTextFile(out, L"none\n", true) ? 0 : 3;
  std::wstring texts;
  ::EnumChildWindows(window, CollectChildText, reinterpret_cast<LPARAM>(&texts));
  return tools::WriteTextFile(out, texts, true) ? 0 : 3;
}

// The full image path as QueryFullProcessImageNameW gives it; empty when the
// process cannot be opened or queried.
std::wstring ImagePath(DWORD processId) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (process == nullptr) return L"";
  wchar_t path[32768];
  DWORD size = ARRAYSIZE(path);
  const bool read = ::QueryFullProcessImageNameW(process, 0, path, &size) != FALSE;
  ::CloseHandle(process);
  return read ? std::wstring(path, size) : L"";
}

// One line per process in snapshot order: "<pid> <name>", or with paths
// "<pid>|<name>|<path>".
int ListProcesses(const std::wstring& out, bool withPaths) {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 3;
  std::wstring text;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
    const std::wstring id = Decimal(entry.th32ProcessID);
    text += withPaths ? id + L"|" + entry.szExeFile + L"|" + ImagePath(entry.th32ProcessID) + L"\n"
                      : id + L" " + entry.szExeFile + L"\n";
  }
  ::CloseHandle(snapshot);
  return tools::WriteTextFile(out, text, true) ? 0 : 3;
}

int HoldMutex(const std::wstring& name, const std::wstring& log) {
  HANDLE mutex = ::CreateMutexW(nullptr, TRUE, name.c_str());
  if (mutex == nullptr) return 3;
  bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
  if (!tools::WriteTextFile(log, existed ? L"exists\n" : L"held\n", true)) return 3;
  while (::GetFileAttributesW(log.c_str()) != INVALID_FILE_ATTRIBUTES) ::Sleep(100);
  ::ReleaseMutex(mutex);
  ::CloseHandle(mutex);
  return 0;
}

// Holds the hotkey, answering messages, until the log file is gone.
int HoldHotkey(UINT modifiers, UINT key, const std::wstring& log) {
  HWND window = ::CreateWindowExW(0, L"STATIC", L"wintool hotkey", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return 3;
  bool registered = ::RegisterHotKey(window, 1, modifiers, key) != 0;
  if (!tools::WriteTextFile(log, registered ? L"registered\n" : L"refused\n", true)) return 3;
  ::SetTimer(window, 1, 100, nullptr);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && ::GetFileAttributesW(log.c_str()) == INVALID_FILE_ATTRIBUTES) break;
    ::DispatchMessageW(&message);
  }
  if (registered) ::UnregisterHotKey(window, 1);
  ::DestroyWindow(window);
  return 0;
}

int Tray(const std::vector<std::wstring>& arguments) {
  NOTIFYICONDATAW data = {};
  data.cbSize = NOTIFYICONDATAW_V3_SIZE;
  data.hWnd = FindTarget(arguments[2]);
  data.uID = static_cast<UINT>(tools::ParseNumber(arguments[3]));
  DWORD action = arguments[1] == L"add" ? NIM_ADD : arguments[1] == L"modify" ? NIM_MODIFY : NIM_DELETE;
  if (action != NIM_DELETE) {
    data.uFlags = NIF_TIP;
    lstrcpynW(data.szTip, L"wintool", ARRAYSIZE(data.szTip));
  }
  bool done = ::Shell_NotifyIconW(action, &data) != FALSE;
  return tools::WriteTextFile(arguments[4], done ? L"ok\n" : L"failed\n", true) ? 0 : 3;
}

int Load(const std::wstring& library, const std::wstring& out) {
  HMODULE module = ::LoadLibraryW(library.c_str());
  if (module == nullptr)
    return tools::WriteTextFile(out, L"failed " + Decimal(::GetLastError()) + L"\n", true) ? 1 : 3;
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(module, path, MAX_PATH);
  return tools::WriteTextFile(out, std::wstring(path) + L"\n", true) ? 0 : 3;
}

// What a child started with a handed list got: the list on its standard
// input, and (it should not) an inheritable event of its starter.
int Handed(const std::wstring& event, const std::wstring& out) {
  const std::wstring list = tools::HandedList();
  HANDLE inherited = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(tools::ParseNumber(event)));
  const bool reset = ::ResetEvent(inherited) != FALSE;
  return tools::WriteTextFile(out, L"list=" + list + L"\nevent=" + (reset ? L"reset" : L"absent") + L"\n", true)
             ? 0
             : 3;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Rectangles in the windows' own pixels: a tool unaware of DPI would be shown
  // every window of a DPI-aware program scaled back to 96 dpi.
  ::SetProcessDPIAware();
  std::vector<std::wstring> arguments = tools::Arguments();
  if (arguments.size() == 3 && arguments[0] == L"find") return Find(arguments[1], arguments[2]);
  if (arguments.size() == 5 && arguments[0] == L"post") return Post(arguments);
  if (arguments.size() == 2 && arguments[0] == L"answers") return Answers(arguments[1]);
  if (arguments.size() == 3 && arguments[0] == L"hung") return Hung(arguments[1], arguments[2]);
  if ((arguments.size() == 3 || arguments.size() == 4) && arguments[0] == L"sink") {
    return Sink(arguments[1], arguments[2], arguments.size() == 4 && arguments[3] == L"shown");
  }
  if (arguments.size() == 3 && arguments[0] == L"texts") return ChildTexts(arguments[1], arguments[2]);
  if (arguments.size() == 2 && arguments[0] == L"ps") return ListProcesses(arguments[1], false);
  if (arguments.size() == 2 && arguments[0] == L"images") return ListProcesses(arguments[1], true);
  if (arguments.size() == 3 && arguments[0] == L"mutex") return HoldMutex(arguments[1], arguments[2]);
  if (arguments.size() == 4 && arguments[0] == L"hotkey") {
    return HoldHotkey(static_cast<UINT>(tools::ParseNumber(arguments[1])),
                      static_cast<UINT>(tools::ParseNumber(arguments[2])), arguments[3]);
  }
  if (arguments.size() == 5 && arguments[0] == L"tray") return Tray(arguments);
  if (arguments.size() == 3 && arguments[0] == L"load") return Load(arguments[1], arguments[2]);
  if (arguments.size() == 3 && arguments[0] == L"handed") return Handed(arguments[1], arguments[2]);
  return 2;
}
