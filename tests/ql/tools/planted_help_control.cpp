// A stand-in planted beside QL.exe under the name of the HTML Help control
// (hhctrl.ocx): when any process loads it, it appends that process's path to
// the file named by QUELLON_PLANTED_MARKER. It exports nothing.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t marker[MAX_PATH] = {};
  DWORD length = ::GetEnvironmentVariableW(L"QUELLON_PLANTED_MARKER", marker, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  HANDLE file = ::CreateFileW(marker, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return TRUE;
  char path[MAX_PATH + 2] = {};
  DWORD size = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  path[size++] = '\n';
  DWORD written = 0;
  ::WriteFile(file, path, size, &written, nullptr);
  ::CloseHandle(file);
  return TRUE;
}
