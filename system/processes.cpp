#include "system/processes.h"

#include <tlhelp32.h>

#include <cstring>

#include "base/ascii_text.h"
#include "base/process_identity.h"
#include "base/unique_handle.h"
#include "system/entry_points.h"
#include "system/folders.h"
#include "system/fs_redir.h"

namespace {

using TCreateSnapshot = HANDLE(WINAPI*)(DWORD, DWORD);
using TProcessWalk = BOOL(WINAPI*)(HANDLE, PROCESSENTRY32*);
using TGetModuleFileNameExA = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);
using TQueryFullProcessImageNameA = BOOL(WINAPI*)(HANDLE, DWORD, LPSTR, PDWORD);

const char kIdleProcessName[] = "System Idle Process";

// Candidate `folder` + `tail`; "" when the folder is unknown, so no rooted path is probed.
std::string FileIn(const std::string& folder, const std::string& tail) {
  if (folder.empty()) return {};
  std::string path = folder + tail;
  return FileExists(path) ? path : std::string();
}

void WalkProcesses(HANDLE snapshot, TProcessWalk first, TProcessWalk next, bool lowerCase,
                   TStringList& list) {
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = first(snapshot, &entry); more; more = next(snapshot, &entry)) {
    std::string text;
    if (entry.th32ProcessID == 0) {
      text = kIdleProcessName;
    } else {
      text = ProcessImageName(entry.th32ProcessID);
      if (text.empty()) text.assign(entry.szExeFile, strnlen(entry.szExeFile, sizeof entry.szExeFile));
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
  auto first = BindEntry<TProcessWalk>("kernel32", "Process32First");
  auto next = BindEntry<TProcessWalk>("kernel32", "Process32Next");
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
  auto query = BindEntry<TQueryFullProcessImageNameA>("kernel32", "QueryFullProcessImageNameA");
  if (query == nullptr) return {};
  TKernelHandle process(OpenProcess(kQueryLimitedInformation, FALSE, processId));
  if (!process) return {};
  char buffer[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  if (!query(process.Get(), 0, buffer, &size) || size >= MAX_PATH) return {};
  return std::string(buffer, size);
}

// Before Vista: the main module's file name through psapi.
std::string MainModuleFileName(DWORD processId) {
  TKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  if (!process) return {};
  auto getName = BindEntry<TGetModuleFileNameExA>("psapi.dll", "GetModuleFileNameExA");
  if (getName == nullptr) return {};
  char buffer[MAX_PATH] = {};
  if (getName(process.Get(), nullptr, buffer, MAX_PATH) == 0) return {};
  // A truncated name may come without its terminator.
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

}  // namespace

std::string ProcessImageName(DWORD processId) {
  std::string path = FullProcessImageName(processId);
  return path.empty() ? MainModuleFileName(processId) : path;
}

std::string SearchPathHit(DWORD result, const char* buffer, DWORD bufferSize) {
  // result >= bufferSize is the size the path would need; the call wrote no path then.
  if (result == 0 || result >= bufferSize) return {};
  return std::string(buffer, strnlen(buffer, result));
}

std::string LocateImageFile(const std::string& name) {
  std::string lowered = LowerAscii(name);
  if (lowered == "system" || lowered == "system idle process") return name;
  if (FileExists(name)) return name;

  char buffer[MAX_PATH] = {};
  DWORD result = SearchPathA(nullptr, name.c_str(), nullptr, MAX_PATH, buffer, nullptr);
  std::string path = SearchPathHit(result, buffer, MAX_PATH);
  if (!path.empty()) return path;

  path = FileIn(GetSystemFolder(), "\\" + name);
  if (!path.empty()) return path;
  path = FileIn(GetWindowsFolder(), "\\syswow64\\" + name);
  if (!path.empty()) return path;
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
