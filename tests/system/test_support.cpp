/*
 * Scoped helpers that change real system state in their constructors and undo it in their
 * destructors: a folder tree, a registry key, a child process and the entry resolver. Folder and
 * key names join the process id with a per-process counter, so neither parallel runs nor several
 * objects in one run collide. The entry fakes work through one global pointer, so one such object
 * may live at a time.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include "base/utf8_text.h"

namespace {
TEntryFakes* activeFakes = nullptr;

// Removes a folder with everything in it.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      // Following these two entries would recurse into the same folder or climb to its parent.
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileW(path.c_str());
    } while (FindNextFileW(search, &found));
    // An open search can keep the folder in use, and RemoveDirectoryW takes only an empty one, so
    // this comes first.
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}
}  // namespace

std::string TestProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::string text = NarrowToUtf8(path);
  // Drops the last backslash too: "C:\t\a.exe" gives "C:\t", so callers add their own separator.
  return text.substr(0, text.find_last_of('\\'));
}

std::string HelperProgramPath() { return TestProgramFolder() + "\\system_test_helper.exe"; }

void CopyFileOrFail(const std::string& from, const std::string& to) {
  // ASSERT_TRUE leaves only this function; the calling test goes on unless it checks for the
  // failure. FALSE lets the copy overwrite an existing file.
  ASSERT_TRUE(CopyFileW(WidenUtf8(from).c_str(), WidenUtf8(to).c_str(), FALSE))
      << from << " -> " << to << ": " << GetLastError();
}

TScratchFolder::TScratchFolder() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  static int counter = 0;
  // GetTempPathW ends its result with a backslash, so none is added. The first folder of process
  // 4120 ends in "quellon-system-4120-1".
  path_ = NarrowToUtf8(temp) + "quellon-system-" + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(++counter);
  CreateDirectoryW(WidenUtf8(path_).c_str(), nullptr);
}

TScratchFolder::~TScratchFolder() { RemoveTree(WidenUtf8(path_)); }

std::string TScratchFolder::Folder(const std::string& name) const {
  const std::string path = File(name);
  EXPECT_TRUE(CreateDirectoryW(WidenUtf8(path).c_str(), nullptr)) << path << ": " << GetLastError();
  return path;
}

// Only picks the path; the key itself is not created here.
TScratchKey::TScratchKey() {
  static int counter = 0;
  path_ = "Software\\Quellon system tests\\" + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(++counter);
}

TScratchKey::~TScratchKey() {
  RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, path_.c_str());
  // The parent goes too when no other run left keys in it.
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Quellon system tests");
}

bool TScratchKey::Exists(const std::string& subPath) const {
  std::string path = subPath.empty() ? path_ : path_ + "\\" + subPath;
  TRegKey key;
  return RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
}

TStartedProcess::TStartedProcess(const std::string& program, const std::string& folder) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  // CreateProcessW may write into the command line, so this string must stay non-const. The quotes
  // keep a path with spaces in one argument.
  std::wstring commandLine = WidenUtf8("\"" + program + "\" 60000");
  const std::wstring wideFolder = WidenUtf8(folder);
  if (!CreateProcessW(WidenUtf8(program).c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                      nullptr, folder.empty() ? nullptr : wideFolder.c_str(), &startup, &info)) {
    ADD_FAILURE() << "cannot start " << program << ": " << GetLastError();
    // id_ stays 0 and process_ empty, so Started() is false and the destructor has nothing to end.
    return;
  }
  CloseHandle(info.hThread);
  process_.Reset(info.hProcess);
  id_ = info.dwProcessId;
  // Let the process finish loading, so its image path can be read.
  WaitForInputIdle(info.hProcess, 2000);
  Sleep(200);
}

TStartedProcess::~TStartedProcess() {
  if (!process_) return;
  TerminateProcess(process_.Get(), 0);
  // TerminateProcess only starts the ending; a running image would still block the deletion of its
  // file.
  WaitForSingleObject(process_.Get(), 5000);
}

TEntryFakes::TEntryFakes() {
  // Set before the resolver is installed, because Resolve uses the pointer unchecked; the
  // destructor goes in reverse order.
  activeFakes = this;
  previous_ = SetEntryResolver(&TEntryFakes::Resolve);
}

TEntryFakes::~TEntryFakes() {
  SetEntryResolver(previous_ == SystemEntryResolver ? nullptr : previous_);
  activeFakes = nullptr;
}

FARPROC TEntryFakes::Resolve(const char* module, const char* name) {
  auto found = activeFakes->entries_.find(name);
  // Tests for the entry, not its value: a name given to Remove is stored as null and must come
  // back as null. The module plays no part in the match.
  if (found != activeFakes->entries_.end()) return found->second;
  return SystemEntryResolver(module, name);
}
