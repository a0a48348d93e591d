#include "system/folders.h"
#include "system/processes.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <cstring>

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
    GetCurrentDirectoryA(MAX_PATH, previous_);
    SetCurrentDirectoryA(folder.c_str());
  }
  ~TCurrentDirectory() { SetCurrentDirectoryA(previous_); }

 private:
  char previous_[MAX_PATH] = {};
};

// An empty file that is removed again.
class TScratchFile {
 public:
  explicit TScratchFile(std::string path) : path_(std::move(path)) {
    HANDLE file = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    created_ = file != INVALID_HANDLE_VALUE;
    if (created_) CloseHandle(file);
  }
  ~TScratchFile() { DeleteFileA(path_.c_str()); }
  bool Created() const { return created_; }

 private:
  std::string path_;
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

TEST_F(Processes, LocateRulesInOrder) {
  TCurrentDirectory current(folder.Path());
  TScratchFile here(folder.File("qlhere.exe"));
  CreateDirectoryA(folder.File("qlfolder.exe").c_str(), nullptr);
  TScratchFile inSystem(GetSystemFolder() + "\\QlSysOnly.exe");
  ASSERT_TRUE(here.Created() && inSystem.Created());

  struct Case {
    std::string name;
    std::string expected;
  } cases[] = {
      {"System", "System"},
      {"SYSTEM IDLE PROCESS", "SYSTEM IDLE PROCESS"},
      {"qlhere.exe", "qlhere.exe"},  // present in the current directory: stays bare
      {"QlSysOnly.exe", GetSystemFolder() + "\\QlSysOnly.exe"},
      {"notepad.exe", GetSystemFolder() + "\\notepad.exe"},
      // Rule 3 skips a directory, but the search path does not tell directories from files.
      {"qlfolder.exe", folder.File("qlfolder.exe")},
      {"ql-nowhere.exe", "ql-nowhere.exe"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LowerAscii(LocateImageFile(c.name)), LowerAscii(c.expected)) << c.name;
    EXPECT_EQ(LowerAscii(CompleteImagePath(c.name)), LowerAscii(c.expected)) << c.name;
  }
  // A found path keeps the letter case of the folder, not of the name asked for.
  std::string found = LocateImageFile("qlsysonly.exe");
  EXPECT_EQ(found.substr(0, GetSystemFolder().size()), GetSystemFolder());
}

TEST_F(Processes, NameOnlyInSysWow64) {
  std::string sysWow64 = GetWindowsFolder() + "\\syswow64";
  DWORD attributes = GetFileAttributesA(sysWow64.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    GTEST_SKIP() << "this prefix has no syswow64 folder";
  TScratchFile file(sysWow64 + "\\QlWowOnly.exe");
  ASSERT_TRUE(file.Created());
  EXPECT_EQ(LocateImageFile("QlWowOnly.exe"), GetWindowsFolder() + "\\syswow64\\QlWowOnly.exe");
}

TEST_F(Processes, SearchPathFindsNamesOnThePath) {
  TScratchFile onPath(folder.File("QlOnPath.exe"));
  char previous[32767] = {};
  DWORD length = GetEnvironmentVariableA("PATH", previous, sizeof previous);
  SetEnvironmentVariableA("PATH", (folder.Path() + ";" + std::string(previous, length)).c_str());
  std::string found = LocateImageFile("qlonpath.exe");
  SetEnvironmentVariableA("PATH", previous);
  EXPECT_EQ(LowerAscii(found), LowerAscii(folder.File("QlOnPath.exe")));
}

TEST(SearchPathHit, NeverReadsPastOrReturnsAnUnfilledBuffer) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);  // poison: no terminator anywhere
  EXPECT_EQ(SearchPathHit(0, buffer, sizeof buffer), "");
  EXPECT_EQ(SearchPathHit(8, buffer, sizeof buffer), "");    // needs 8 with its terminator: did not fit
  EXPECT_EQ(SearchPathHit(300, buffer, sizeof buffer), "");  // a long hit reports its size only
  std::memcpy(buffer, "C:\\a.ex\0", 8);
  EXPECT_EQ(SearchPathHit(7, buffer, sizeof buffer), "C:\\a.ex");
}

TEST_F(Processes, SearchPathHitLongerThanTheBuffer) {
  // A folder whose path alone is longer than MAX_PATH, first on the search path.
  std::string deep = folder.Path();
  std::wstring wideRoot;
  for (char c : deep) wideRoot.push_back(static_cast<wchar_t>(c));
  std::wstring wide = L"\\\\?\\" + wideRoot;
  std::string segment(60, 'd');
  std::vector<std::wstring> created;
  for (int i = 0; i < 5; ++i) {
    wide += L"\\" + std::wstring(segment.begin(), segment.end());
    deep += "\\" + segment;
    ASSERT_TRUE(CreateDirectoryW(wide.c_str(), nullptr)) << GetLastError();
    created.push_back(wide);
  }
  std::wstring file = wide + L"\\QlDeep.exe";
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  CloseHandle(handle);
  ASSERT_GT(deep.size(), static_cast<size_t>(MAX_PATH));

  char previous[32767] = {};
  DWORD length = GetEnvironmentVariableA("PATH", previous, sizeof previous);
  SetEnvironmentVariableA("PATH", (deep + ";" + std::string(previous, length)).c_str());
  std::string found = LocateImageFile("QlDeep.exe");
  SetEnvironmentVariableA("PATH", previous);
  DeleteFileW(file.c_str());
  for (auto it = created.rbegin(); it != created.rend(); ++it) RemoveDirectoryW(it->c_str());
  // Too long for the buffer: no hit, and no later rule applies.
  EXPECT_EQ(found, "QlDeep.exe");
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

TEST_F(Processes, WithoutPsapiTheSnapshotNamesAreCompleted) {
  std::string copy = folder.File("QlBareHelper.exe");
  CopyFileOrFail(HelperProgramPath(), copy);
  TStartedProcess helper(copy);
  ASSERT_TRUE(helper.Started());
  // Neither path query: a Windows without QueryFullProcessImageNameA and without psapi.
  TEntryFakes fakes;
  fakes.Remove("QueryFullProcessImageNameA");
  fakes.Remove("GetModuleFileNameExA");
  EXPECT_EQ(ProcessImageName(helper.Id()), "");
  TStringList list;
  ASSERT_TRUE(ListProcesses(false, true, list));
  int at = EntryOf(list, helper.Id());
  ASSERT_NE(at, -1);
  EXPECT_EQ(LowerAscii(list[at]), "qlbarehelper.exe");  // found by no rule: stays bare
  // Wine's own programs live in the system folder and get its path back.
  int own = EntryOf(list, GetCurrentProcessId());
  ASSERT_NE(own, -1);
  EXPECT_NE(list[own].find('\\'), std::string::npos) << list[own];
}

// The full-image-name query serves where psapi cannot (a process of the other
// bitness, limited access), and psapi serves where the query is missing (XP).
TEST_F(Processes, ImagePathFromEitherQuery) {
  std::string copy = folder.File("QlPathHelper.exe");
  CopyFileOrFail(HelperProgramPath(), copy);
  TStartedProcess helper(copy);
  ASSERT_TRUE(helper.Started());
  for (const char* missing : {"GetModuleFileNameExA", "QueryFullProcessImageNameA"}) {
    TEntryFakes fakes;
    fakes.Remove(missing);
    EXPECT_EQ(LowerAscii(ProcessImageName(helper.Id())), LowerAscii(copy)) << "without " << missing;
  }
}

// A snapshot walk that delivers process 0 (Wine's snapshot has none).
BOOL WINAPI FirstIsIdle(HANDLE, PROCESSENTRY32* entry) {
  EXPECT_EQ(entry->dwSize, sizeof(PROCESSENTRY32));
  entry->th32ProcessID = 0;
  std::strcpy(entry->szExeFile, "[System Process]");
  return TRUE;
}
BOOL WINAPI NoMore(HANDLE, PROCESSENTRY32*) {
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
  fakes.Fake("Process32First", FirstIsIdle);
  fakes.Fake("Process32Next", NoMore);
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
