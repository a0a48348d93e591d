#pragma once
// Fixtures shared by the system tests: scratch registry keys, scratch folders,
// started helper processes and faked entry points.

#include <windows.h>

#include <map>
#include <string>

#include "base/ascii_text.h"
#include "base/unique_handle.h"
#include "system/entry_points.h"

// The folder of the test program (the helper program lies beside it).
std::string TestProgramFolder();
// Full path of system_test_helper.exe.
std::string HelperProgramPath();
// Paths are UTF-8, as the code under test takes them.

// Copies a file, failing the test when that is impossible.
void CopyFileOrFail(const std::string& from, const std::string& to);

// A fresh folder under the temporary folder, deleted with everything in it at the end.
class TScratchFolder {
 public:
  TScratchFolder();
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "\\" + name; }
  // Makes the folder `name` inside it; its path.
  std::string Folder(const std::string& name) const;

 private:
  std::string path_;
};

// HKEY_CURRENT_USER\<Path()>: a key of this test run, deleted with its subkeys at the end.
class TScratchKey {
 public:
  TScratchKey();
  ~TScratchKey();
  TScratchKey(const TScratchKey&) = delete;
  TScratchKey& operator=(const TScratchKey&) = delete;
  const std::string& Path() const { return path_; }
  bool Exists(const std::string& subPath = "") const;

 private:
  std::string path_;
};

// A started program, ended and waited for when the object goes.
class TStartedProcess {
 public:
  explicit TStartedProcess(const std::string& program, const std::string& folder = "");
  ~TStartedProcess();
  TStartedProcess(const TStartedProcess&) = delete;
  TStartedProcess& operator=(const TStartedProcess&) = delete;
  DWORD Id() const { return id_; }
  bool Started() const { return id_ != 0; }

 private:
  TKernelHandle process_;
  DWORD id_ = 0;
};

// Replaces named entry points (fakes or missing) while it lives; all other names
// resolve as the system resolves them.
class TEntryFakes {
 public:
  TEntryFakes();
  ~TEntryFakes();
  TEntryFakes(const TEntryFakes&) = delete;
  TEntryFakes& operator=(const TEntryFakes&) = delete;
  template <typename Fn>
  void Fake(const std::string& name, Fn fn) {
    entries_[name] = reinterpret_cast<FARPROC>(reinterpret_cast<void*>(fn));
  }
  void Remove(const std::string& name) { entries_[name] = nullptr; }

 private:
  static FARPROC Resolve(const char* module, const char* name);
  std::map<std::string, FARPROC> entries_;
  TEntryResolver previous_ = nullptr;
};
