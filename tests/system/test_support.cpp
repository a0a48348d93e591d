#include "test_support.h"

#include <gtest/gtest.h>

namespace {
TEntryFakes* activeFakes = nullptr;
}

std::string TestProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string text(path);
  return text.substr(0, text.find_last_of('\\'));
}

std::string HelperProgramPath() { return TestProgramFolder() + "\\system_test_helper.exe"; }

void CopyFileOrFail(const std::string& from, const std::string& to) {
  ASSERT_TRUE(CopyFileA(from.c_str(), to.c_str(), FALSE)) << from << " -> " << to << ": " << GetLastError();
}

TScratchFolder::TScratchFolder() {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  static int counter = 0;
  path_ = std::string(temp) + "quellon-system-" + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(++counter);
  CreateDirectoryA(path_.c_str(), nullptr);
}

TScratchFolder::~TScratchFolder() {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      std::string path = path_ + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryA(path.c_str());
      else
        DeleteFileA(path.c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(path_.c_str());
}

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
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  std::string commandLine = "\"" + program + "\" 60000";
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
    ADD_FAILURE() << "cannot start " << program << ": " << GetLastError();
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
  WaitForSingleObject(process_.Get(), 5000);
}

TEntryFakes::TEntryFakes() {
  activeFakes = this;
  previous_ = SetEntryResolver(&TEntryFakes::Resolve);
}

TEntryFakes::~TEntryFakes() {
  SetEntryResolver(previous_ == SystemEntryResolver ? nullptr : previous_);
  activeFakes = nullptr;
}

FARPROC TEntryFakes::Resolve(const char* module, const char* name) {
  auto found = activeFakes->entries_.find(name);
  if (found != activeFakes->entries_.end()) return found->second;
  return SystemEntryResolver(module, name);
}
