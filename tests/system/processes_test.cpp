#include "system/folders.h"
#include "system/processes.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <cstring>
#include <cwchar>

#include "base/utf8_text.h"
#include "test_support.h"

namespace {

// Index of the first entry with process id `id`, or -1.
int EntryOf(const TStringList& list, DWORD id) {
  for (int i = 0; i < list.Count(); ++i)
    if (list.Objects(i) == static_cast<std::intptr_t>(id)) return i;
  return -1;
}

// Makes `folder` the current directory while it lives.
class TCurrentDirectory {
 public:
  explicit TCurrentDirectory(const std::string& folder) {
    GetCurrentDirectoryW(MAX_PATH, previous_);
    SetCurrentDirectoryW(WidenUtf8(folder).c_str());
  }
  ~TCurrentDirectory() { SetCurrentDirectoryW(previous_); }

 private:
  wchar_t previous_[MAX_PATH] = {};
};

// An empty file that is removed again.
class TScratchFile {
 public:
  explicit TScratchFile(const std::string& path) : path_(WidenUtf8(path)) {
    HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    created_ = file != INVALID_HANDLE_VALUE;
    if (created_) CloseHandle(file);
  }
  ~TScratchFile() { DeleteFileW(path_.c_str()); }
  bool Created() const { return created_; }

 private:
  std::wstring path_;
  bool created_ = false;
};

class Processes : public ::testing::Test {
 protected:
  TScratchFolder folder;
};

TEST_F(Processes, StartedProcessesAppearWithFullPaths) {
  std::string first = folder.File("QlHelperOne.exe");
  std::string second = folder.File("QlHelperTwo.exe");
  CopyFileOrFail(HelperProgramPath(), first);
  CopyFileOrFail(HelperProgramPath(), second);
  TStartedProcess one(first), two(second);
  ASSERT_TRUE(one.Started() && two.Started());

  EXPECT_EQ(LowerAscii(ProcessImageName(one.Id())), LowerAscii(first));

  TStringList list;
  ASSERT_TRUE(ListProcesses(false, true, list));
  int at = EntryOf(list, one.Id());
  ASSERT_NE(at, -1);
  EXPECT_EQ(LowerAscii(list[at]), LowerAscii(first));
  at = EntryOf(list, two.Id());
  ASSERT_NE(at, -1);
  EXPECT_EQ(LowerAscii(list[at]), LowerAscii(second));
  // Our own process too, and every process once.
  EXPECT_NE(EntryOf(list, GetCurrentProcessId()), -1);
  for (int i = 0; i < list.Count(); ++i)
    EXPECT_EQ(EntryOf(list, static_cast<DWORD>(list.Objects(i))), i) << list[i];

  TStringList lowered;
  ASSERT_TRUE(ListProcesses(true, false, lowered));
  at = EntryOf(lowered, one.Id());
  ASSERT_NE(at, -1);
  EXPECT_EQ(lowered[at], LowerAscii(first));  // a read path is lowered entirely
}

TEST_F(Processes, ListingAppendsToTheCallersList) {
  TStringList list;
  list.AddObject("C:\\earlier\\entry.exe", 4242);
  ASSERT_TRUE(ListProcesses(false, false, list));
  ASSERT_TRUE(ListProcesses(false, false, list));
  EXPECT_EQ(list[0], "C:\\earlier\\entry.exe");
  EXPECT_EQ(list.Objects(0), 4242);
  // Both listings hold our own process.
  int count = 0;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Objects(i) == static_cast<std::intptr_t>(GetCurrentProcessId())) ++count;
  EXPECT_EQ(count, 2);
}

TEST_F(Processes, ProcessImageNameOfNoProcessIsEmpty) {
  EXPECT_EQ(ProcessImageName(0), "");
  EXPECT_EQ(ProcessImageName(0xfffffff0), "");
}

// A directory in the system folder that is removed again.
class TScratchDirectory {
 public:
  explicit TScratchDirectory(const std::string& path) : path_(WidenUtf8(path)) {
    created_ = CreateDirectoryW(path_.c_str(), nullptr) != 0;
  }
  ~TScratchDirectory() { RemoveDirectoryW(path_.c_str()); }
  bool Created() const { return created_; }

 private:
  std::wstring path_;
  bool created_ = false;
};

// A bare name is looked for in the system folders only: a file of that name in
// the current folder or on the PATH, where anyone may put one, is never taken.
TEST_F(Processes, BareNamesAreLookedForInTheSystemFoldersOnly) {
  TCurrentDirectory current(folder.Path());
  const std::string system = GetSystemFolder();
  TScratchFile here(folder.File("qlhere.exe"));
  TScratchFile hereToo(folder.File("QlBoth.exe"));
  TScratchFile inSystem(system + "\\QlSysOnly.exe");
  TScratchFile bothInSystem(system + "\\QlBoth.exe");
  TScratchFile onPath(folder.Folder("onpath") + "\\QlOnPath.exe");
  TScratchFile wide(system + "\\Ql\xD0\xA1\xCE\xB5\xE4\xB8\xAD.exe");  // Cyrillic, Greek, CJK
  TScratchDirectory directory(system + "\\QlDirectory.exe");
  ASSERT_TRUE(here.Created() && hereToo.Created() && inSystem.Created() && bothInSystem.Created() &&
              onPath.Created() && wide.Created() && directory.Created());
  wchar_t previous[32767] = {};
  const DWORD length = GetEnvironmentVariableW(L"PATH", previous, 32767);
  SetEnvironmentVariableW(L"PATH", WidenUtf8(folder.File("onpath") + ";" + NarrowToUtf8(previous)).c_str());

  const struct {
    std::string name;
    std::string expected;
  } cases[] = {
      {"System", "System"},
      {"SYSTEM IDLE PROCESS", "SYSTEM IDLE PROCESS"},
      {"QlSysOnly.exe", system + "\\QlSysOnly.exe"},
      {"notepad.exe", system + "\\notepad.exe"},
      {"qlboth.exe", system + "\\QlBoth.exe"},  // the system folder's, not the current folder's
      {"qlhere.exe", "qlhere.exe"},              // only in the current folder: stays bare
      {"QlOnPath.exe", "QlOnPath.exe"},          // only on the PATH: stays bare
      {"QlDirectory.exe", "QlDirectory.exe"},    // a folder, not a file
      {"Ql\xD0\xA1\xCE\xB5\xE4\xB8\xAD.exe", system + "\\Ql\xD0\xA1\xCE\xB5\xE4\xB8\xAD.exe"},
      {"ql-nowhere.exe", "ql-nowhere.exe"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LowerAscii(LocateImageFile(c.name)), LowerAscii(c.expected)) << c.name;
    EXPECT_EQ(LowerAscii(CompleteImagePath(c.name)), LowerAscii(c.expected)) << c.name;
  }
  // A found path keeps the letter case of the folder, not of the name asked for.
  std::string found = LocateImageFile("qlsysonly.exe");
  EXPECT_EQ(found.substr(0, system.size()), system);
  SetEnvironmentVariableW(L"PATH", length ? previous : nullptr);
}

TEST_F(Processes, NameOnlyInSysWow64) {
  std::string sysWow64 = GetWindowsFolder() + "\\syswow64";
  DWORD attributes = GetFileAttributesW(WidenUtf8(sysWow64).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    GTEST_SKIP() << "this prefix has no syswow64 folder";
  TScratchFile file(sysWow64 + "\\QlWowOnly.exe");
  ASSERT_TRUE(file.Created());
  EXPECT_EQ(LowerAscii(LocateImageFile("QlWowOnly.exe")), LowerAscii(sysWow64 + "\\QlWowOnly.exe"));
}

TEST(SearchPathHit, NeverReadsPastOrReturnsAnUnfilledBuffer) {
  wchar_t buffer[8];
  std::wmemset(buffer, L'x', std::size(buffer));  // poison: no terminator anywhere
  EXPECT_EQ(SearchPathHit(0, buffer, 8), "");
  EXPECT_EQ(SearchPathHit(8, buffer, 8), "");    // needs 8 with its terminator: did not fit
  EXPECT_EQ(SearchPathHit(300, buffer, 8), "");  // a long hit reports its size only
  std::wmemcpy(buffer, L"C:\\\x4E2D.ex\0", 8);
  EXPECT_EQ(SearchPathHit(7, buffer, 8), "C:\\\xE4\xB8\xAD.ex");
}

HANDLE WINAPI SnapshotRefused(DWORD, DWORD) {
  SetLastError(ERROR_ACCESS_DENIED);
  return INVALID_HANDLE_VALUE;
}

TEST_F(Processes, RefusedSnapshotStillCompletesExistingEntries) {
  TEntryFakes fakes;
  fakes.Fake("CreateToolhelp32Snapshot", SnapshotRefused);
  TStringList list;
  list.AddObject("notepad.exe", 7);
  list.AddObject("C:\\kept\\as.exe", 8);
  EXPECT_FALSE(ListProcesses(false, true, list));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(LowerAscii(list[0]), LowerAscii(GetSystemFolder() + "\\notepad.exe"));
  EXPECT_EQ(list.Objects(0), 7);
  EXPECT_EQ(list[1], "C:\\kept\\as.exe");
}

TEST_F(Processes, KernelWithoutToolHelpGivesAnEmptyListing) {
  TEntryFakes fakes;
  fakes.Remove("CreateToolhelp32Snapshot");
  TStringList list;
  EXPECT_TRUE(ListProcesses(false, false, list));
  EXPECT_EQ(list.Count(), 0);
}

// A name outside the system code page: Cyrillic, Greek and CJK.
const char kWideName[] = "Ql\xD0\x91\xCE\xB2\xE5\x8C\x97Helper.exe";

TEST_F(Processes, WithoutPsapiTheSnapshotNamesAreCompleted) {
  std::string copy = folder.File(kWideName);
  CopyFileOrFail(HelperProgramPath(), copy);
  TStartedProcess helper(copy);
  ASSERT_TRUE(helper.Started());
  // Neither path query: a Windows without QueryFullProcessImageNameW and without psapi.
  TEntryFakes fakes;
  fakes.Remove("QueryFullProcessImageNameW");
  fakes.Remove("GetModuleFileNameExW");
  EXPECT_EQ(ProcessImageName(helper.Id()), "");
  TStringList list;
  ASSERT_TRUE(ListProcesses(false, true, list));
  int at = EntryOf(list, helper.Id());
  ASSERT_NE(at, -1);
  EXPECT_EQ(list[at], kWideName);  // the snapshot's name, whole; found by no rule: stays bare
  // Wine's own services.exe lives in the system folder and gets its path back.
  bool services = false;
  for (int i = 0; i < list.Count(); ++i)
    services = services || LowerAscii(list[i]) == LowerAscii(GetSystemFolder() + "\\services.exe");
  EXPECT_TRUE(services);
}

// The full-image-name query serves where psapi cannot (a process of the other
// bitness, limited access), and psapi serves where the query is missing (XP).
// Either reads a path outside the code page whole.
TEST_F(Processes, ImagePathFromEitherQuery) {
  std::string copy = folder.Folder("\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 \xE4\xB8\xAD\xE6\x96\x87") + "\\" + kWideName;
  CopyFileOrFail(HelperProgramPath(), copy);
  TStartedProcess helper(copy);
  ASSERT_TRUE(helper.Started());
  for (const char* missing : {"GetModuleFileNameExW", "QueryFullProcessImageNameW"}) {
    TEntryFakes fakes;
    fakes.Remove(missing);
    EXPECT_EQ(LowerAscii(ProcessImageName(helper.Id())), LowerAscii(copy)) << "without " << missing;
  }
  TStringList list;
  ASSERT_TRUE(ListProcesses(false, true, list));
  const int at = EntryOf(list, helper.Id());
  ASSERT_NE(at, -1);
  EXPECT_EQ(LowerAscii(list[at]), LowerAscii(copy));
}

// A snapshot walk that delivers process 0 (Wine's snapshot has none).
BOOL WINAPI FirstIsIdle(HANDLE, PROCESSENTRY32W* entry) {
  EXPECT_EQ(entry->dwSize, sizeof(PROCESSENTRY32W));
  entry->th32ProcessID = 0;
  std::wcscpy(entry->szExeFile, L"[System Process]");
  return TRUE;
}
BOOL WINAPI NoMore(HANDLE, PROCESSENTRY32W*) {
  SetLastError(ERROR_NO_MORE_FILES);
  return FALSE;
}

TEST_F(Processes, ProcessZeroIsTheIdleProcess) {
  TStringList real;
  ASSERT_TRUE(ListProcesses(false, true, real));
  int idle = EntryOf(real, 0);
  if (idle != -1) {
    EXPECT_EQ(real[idle], "System Idle Process");
  }

  TEntryFakes fakes;
  fakes.Fake("Process32FirstW", FirstIsIdle);
  fakes.Fake("Process32NextW", NoMore);
  for (bool lowerCase : {false, true}) {
    TStringList list;
    ASSERT_TRUE(ListProcesses(lowerCase, true, list));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], lowerCase ? "system idle process" : "System Idle Process");
    EXPECT_EQ(list.Objects(0), 0);
  }
}

// Redirection switches that record the second look of CompleteImagePath.
int offCalls = 0, onCalls = 0;
BOOL offResult = TRUE;
PVOID onValue = nullptr;
BOOL WINAPI RecordOff(PVOID* old) {
  ++offCalls;
  *old = reinterpret_cast<PVOID>(static_cast<std::uintptr_t>(0x77));
  return offResult;
}
BOOL WINAPI RecordOn(PVOID old) {
  ++onCalls;
  onValue = old;
  return TRUE;
}

TEST_F(Processes, CompleteRetriesWithRedirectionOffOnlyForUnresolvedNames) {
  TEntryFakes fakes;
  fakes.Fake("Wow64DisableWow64FsRedirection", RecordOff);
  fakes.Fake("Wow64RevertWow64FsRedirection", RecordOn);
  offCalls = onCalls = 0;
  offResult = TRUE;
  EXPECT_NE(CompleteImagePath("notepad.exe").find('\\'), std::string::npos);
  EXPECT_EQ(offCalls, 0);  // found at once: no second look

  EXPECT_EQ(CompleteImagePath("ql-nowhere.exe"), "ql-nowhere.exe");
  EXPECT_EQ(offCalls, 1);
  EXPECT_EQ(onCalls, 1);
  EXPECT_EQ(onValue, reinterpret_cast<PVOID>(static_cast<std::uintptr_t>(0x77)));

  offResult = FALSE;  // switching off failed: nothing to switch back
  EXPECT_EQ(CompleteImagePath("ql-nowhere.exe"), "ql-nowhere.exe");
  EXPECT_EQ(offCalls, 2);
  EXPECT_EQ(onCalls, 1);

  // The icon cache's listing does no second look.
  offResult = TRUE;
  TStringList list;
  list.AddObject("ql-nowhere.exe", 1);
  ListProcesses(true, false, list);
  EXPECT_EQ(offCalls, 2);
  EXPECT_EQ(list[0], "ql-nowhere.exe");
}

}  // namespace
