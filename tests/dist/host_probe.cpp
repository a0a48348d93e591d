// Looks at a running QL from the outside for the release tests; writes what
// it finds to a file (Wine hands pipes on to processes that outlive us).
//   host_probe host OUTFILE          "<window> <process id> <image path>" of QL's
//                                    window (the path in UTF-8), or "none"
//   host_probe help-button OUTFILE   "<x> <y>": screen centre of QL's visible Help
//                                    button (id 1027), waiting up to 15 s for it
// Exit code 0 when found, 1 when not, 2 on a usage error.
#include <windows.h>

#include "base/unique_handle.h"

#include <cstdio>
#include <cwchar>

namespace {

constexpr wchar_t kHostClass[] = L"Quellon";
constexpr int kHelpButtonId = 1027;

bool WriteResult(const wchar_t* path, const char* text) {
  FILE* file = _wfopen(path, L"w");
  if (!file) return false;
  std::fputs(text, file);
  std::fclose(file);
  return true;
}

int ProbeHost(const wchar_t* out) {
  HWND host = FindWindowW(kHostClass, nullptr);
  if (!host) return WriteResult(out, "none\n") ? 1 : 2;
  DWORD pid = 0;
  GetWindowThreadProcessId(host, &pid);
  // Which QL.exe runs: the installed one, or one left from another folder.
  wchar_t image[MAX_PATH] = L"?";
  TKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  DWORD length = MAX_PATH;
  if (!process || !QueryFullProcessImageNameW(process.Get(), 0, image, &length)) std::wcscpy(image, L"?");
  char imageUtf8[3 * MAX_PATH + 1] = "";
  WideCharToMultiByte(CP_UTF8, 0, image, -1, imageUtf8, sizeof imageUtf8, nullptr, nullptr);
  char text[64 + sizeof imageUtf8];
  std::snprintf(text, sizeof text, "%llu %lu %s\n",
                static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(host)), pid, imageUtf8);
  return WriteResult(out, text) ? 0 : 2;
}

int ProbeHelpButton(const wchar_t* out) {
  for (int attempt = 0; attempt < 150; ++attempt) {
    HWND host = FindWindowW(kHostClass, nullptr);
    HWND button = host ? GetDlgItem(host, kHelpButtonId) : nullptr;
    wchar_t caption[16] = L"";
    if (button) GetWindowTextW(button, caption, 16);
    RECT rect{};
    if (button && IsWindowVisible(host) && IsWindowVisible(button) && std::wcscmp(caption, L"Help") == 0 &&
        GetWindowRect(button, &rect)) {
      char text[64];
      std::snprintf(text, sizeof text, "%ld %ld\n", (rect.left + rect.right) / 2,
                    (rect.top + rect.bottom) / 2);
      return WriteResult(out, text) ? 0 : 2;
    }
    Sleep(100);
  }
  return WriteResult(out, "none\n") ? 1 : 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  if (std::wcscmp(argv[1], L"host") == 0) return ProbeHost(argv[2]);
  if (std::wcscmp(argv[1], L"help-button") == 0) return ProbeHelpButton(argv[2]);
  return 2;
}
