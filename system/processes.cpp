#include "system/processes.h"

#include <tlhelp32.h>

#include <cwchar>
#include <iterator>
#include <vector>

#include "base/ascii_text.h"
#include "base/process_identity.h"
#include "base/unique_handle.h"
#include "base/utf8_text.h"
#include "system/entry_points.h"
#include "system/folders.h"
#include "system/fs_redir.h"

namespace {

using TCreateSnapshot = HANDLE(WINAPI*)(DWORD, DWORD);
using TProcessWalk = BOOL(WINAPI*)(HANDLE, PROCESSENTRY32W*);
using TGetModuleFileNameExW = DWORD(WINAPI*)(HANDLE, HMODULE, LPWSTR, DWORD);
using TQueryFullProcessImageNameW = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, PDWORD);

const char kIdleProcessName[] = "System Idle Process";

void WalkProcesses(HANDLE snapshot, TProcessWalk first, TProcessWalk next, bool lowerCase,
                   TStringList& list) {
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = first(snapshot, &entry); more; more = next(snapshot, &entry)) {
    std::string text;
    if (entry.th32ProcessID == 0) {
      text = kIdleProcessName;
    } else {
      text = ProcessImageName(entry.th32ProcessID);
      if (text.empty())
        text = NarrowToUtf8(std::wstring_view(entry.szExeFile, wcsnlen(entry.szExeFile, std::size(entry.szExeFile))));
    }
    if (lowerCase) text = LowerAscii(text);
    list.AddObject(text, static_cast<std::intptr_t>(entry.th32ProcessID));
  }
}

// Switches the shared guard off for a scope and back on when it ends.
struct TSharedRedirScope {
  TSharedRedirScope() { SharedRedirDisable(); }
  ~TSharedRedirScope() { SharedRedirRevert(); }
};

void CompleteBareNames(TStringList& list, bool retryUnredirected) {
  auto complete = [&] {
    for (int i = 0; i < list.Count(); ++i) {
      const std::string& text = list[i];
      if (text.find('\\') != std::string::npos) continue;
      list.Put(i, retryUnredirected ? CompleteImagePath(text) : LocateImageFile(text));
    }
  };
  if (retryUnredirected) {
    complete();
  } else {
    TSharedRedirScope scope;
    complete();
  }
}

}  // namespace

bool ListProcesses(bool lowerCase, bool retryUnredirected, TStringList& list) {
  auto createSnapshot = BindEntry<TCreateSnapshot>("kernel32", "CreateToolhelp32Snapshot");
  auto first = BindEntry<TProcessWalk>("kernel32", "Process32FirstW");
  auto next = BindEntry<TProcessWalk>("kernel32", "Process32NextW");
  // Without tool help the snapshot is null, not INVALID_HANDLE_VALUE: taken, but empty.
  bool bound = createSnapshot != nullptr && first != nullptr && next != nullptr;
  HANDLE raw = bound ? createSnapshot(TH32CS_SNAPPROCESS, 0) : nullptr;
  bool taken = raw != INVALID_HANDLE_VALUE;
  if (taken && raw != nullptr) {
    TSnapshotHandle snapshot(raw);
    WalkProcesses(snapshot.Get(), first, next, lowerCase, list);
  }
  CompleteBareNames(list, retryUnredirected);
  return taken;
}

namespace {

// Vista and later: the limited-information right is granted for protected
// processes and those of other users, and the query reads the path of a
// process of the other bitness. "" where Windows lacks it or refuses.
std::string FullProcessImageName(DWORD processId) {
  auto query = BindEntry<TQueryFullProcessImageNameW>("kernel32", "QueryFullProcessImageNameW");
  if (query == nullptr) return {};
  TKernelHandle process(OpenProcess(kQueryLimitedInformation, FALSE, processId));
  if (!process) return {};
  wchar_t buffer[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  if (!query(process.Get(), 0, buffer, &size) || size >= MAX_PATH) return {};
  return NarrowToUtf8(std::wstring_view(buffer, size));
}

// Before Vista: the main module's file name through psapi.
std::string MainModuleFileName(DWORD processId) {
  TKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  if (!process) return {};
  auto getName = BindEntry<TGetModuleFileNameExW>("psapi.dll", "GetModuleFileNameExW");
  if (getName == nullptr) return {};
  wchar_t buffer[MAX_PATH] = {};
  if (getName(process.Get(), nullptr, buffer, MAX_PATH) == 0) return {};
  // A truncated name may come without its terminator.
  return NarrowToUtf8(std::wstring_view(buffer, wcsnlen(buffer, std::size(buffer))));
}

// The folders a bare name is looked for in, in order: the system folder, then
// the 32-bit one of 64-bit Windows (an unknown folder is left out).
std::vector<std::string> SystemFolders() {
  std::vector<std::string> folders;
  if (std::string system = GetSystemFolder(); !system.empty()) folders.push_back(std::move(system));
  if (std::string windows = GetWindowsFolder(); !windows.empty()) folders.push_back(windows + "\\syswow64");
  return folders;
}

}  // namespace

std::string ProcessImageName(DWORD processId) {
  std::string path = FullProcessImageName(processId);
  return path.empty() ? MainModuleFileName(processId) : path;
}

std::string SearchPathHit(DWORD result, const wchar_t* buffer, DWORD bufferSize) {
  // result >= bufferSize is the size the path would need; the call wrote no path then.
  if (result == 0 || result >= bufferSize) return {};
  return NarrowToUtf8(std::wstring_view(buffer, wcsnlen(buffer, result)));
}

std::string LocateImageFile(const std::string& name) {
  std::string lowered = LowerAscii(name);
  if (lowered == "system" || lowered == "system idle process") return name;

  // Only the system folders: never the current folder or the PATH, where
  // anyone could have put a file of that name.
  const std::wstring wideName = WidenUtf8(name);
  for (const std::string& folder : SystemFolders()) {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD result = SearchPathW(WidenUtf8(folder).c_str(), wideName.c_str(), nullptr, MAX_PATH, buffer, nullptr);
    const std::string path = SearchPathHit(result, buffer, MAX_PATH);
    // The search does not tell a folder from a file.
    if (!path.empty() && FileExists(path)) return path;
  }
  return name;
}

std::string CompleteImagePath(const std::string& name) {
  std::string path = LocateImageFile(name);
  if (path.find('\\') != std::string::npos) return path;

  // Second look with this thread's redirection off: a 32-bit process then sees the
  // real 64-bit system folder.
  struct TRedirectionOffScope {
    PVOID oldValue = nullptr;
    bool off = RedirectionOff(oldValue);
    ~TRedirectionOffScope() {
      if (off) RedirectionOn(oldValue);
    }
  } scope;
  return LocateImageFile(name);
}
