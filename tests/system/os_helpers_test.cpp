/*
 * Checks small operating system helpers: folders, version rule, WOW64 detection, file system
 * redirection, machine names, token privileges and the topmost band. Some tests ask the running
 * system, others replace or remove named entry points through TEntryFakes before calling the
 * helper. The fakes are plain functions without a context, so they record their calls in globals
 * that are reset before use. Version and machine name rules are also run over tables, with the
 * system's answer passed in as an argument.
 */
#include <gtest/gtest.h>

#include "system/folders.h"
#include "system/fs_redir.h"
#include "system/machine_name.h"
#include "system/os_version.h"
#include "system/privileges.h"
#include "system/topmost.h"
#include "system/wow64.h"
#include "test_support.h"

namespace {

TEST(OsFolders, MatchTheSystemWithoutTrailingBackslash) {
  char windows[MAX_PATH + 1] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  std::string expected = windows;
  while (!expected.empty() && expected.back() == '\\') expected.pop_back();
  EXPECT_EQ(GetWindowsFolder(), expected);
  // Stops the test here on an empty string, since back() on the next line needs at least one
  // character.
  ASSERT_FALSE(GetSystemFolder().empty());
  EXPECT_NE(GetSystemFolder().back(), '\\');
  EXPECT_EQ(LowerAscii(GetSystemFolder()), LowerAscii(expected + "\\system32"));
}

TEST(OsVersion, QueryGivesTheNtPlatform) {
  TOSVersion version;
  version.major = 0xdeadbeef;
  ASSERT_TRUE(QueryOSVersion(version));
  EXPECT_EQ(version.platformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  EXPECT_GE(version.major, 5u);
  EXPECT_TRUE(RunsXPOrLater());  // Wine reports a version after XP
}

// The limit is version 5.1 on the NT platform. 5.0 fails on its minor number, 5.1 and 5.2 pass,
// and 10.0 passes although its minor number is 0, so the minor number counts only when the major
// is 5.
TEST(OsVersion, XPOrLaterRuleOverVersionData) {
  struct Case {
    const char* name;
    DWORD platform;
    // False hands the rule a null version, which stands for a failed query and must give false
    // even on NT.
    bool read;
    TOSVersion version;
    bool expected;
  } cases[] = {
      {"Windows 2000", VER_PLATFORM_WIN32_NT, true, {5, 0, 2195, 2, "Service Pack 4"}, false},
      {"Windows XP SP2", VER_PLATFORM_WIN32_NT, true, {5, 1, 2600, 2, "Service Pack 2"}, true},
      {"Windows Server 2003", VER_PLATFORM_WIN32_NT, true, {5, 2, 3790, 2, ""}, true},
      {"Windows Vista", VER_PLATFORM_WIN32_NT, true, {6, 0, 6000, 2, ""}, true},
      {"Windows 10", VER_PLATFORM_WIN32_NT, true, {10, 0, 19045, 2, ""}, true},
      {"Windows NT 4", VER_PLATFORM_WIN32_NT, true, {4, 0, 1381, 2, ""}, false},
      {"Windows Me", VER_PLATFORM_WIN32_WINDOWS, true, {4, 90, 3000, 1, ""}, false},
      {"query failed", VER_PLATFORM_WIN32_NT, false, {}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsXPOrLaterVersion(c.platform, c.read ? &c.version : nullptr), c.expected) << c.name;
}

BOOL WINAPI IsWow64Yes(HANDLE, PBOOL wow64) {
  *wow64 = TRUE;
  return TRUE;
}
// Sets the last error as well as failing, because the expected exception text names a bad handle.
BOOL WINAPI IsWow64Fails(HANDLE, PBOOL) {
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

TEST(RunsUnderWow64, NativeProcessUnderWine) { EXPECT_FALSE(RunsUnderWow64()); }

TEST(RunsUnderWow64, ThroughSeams) {
  TEntryFakes fakes;
  fakes.Remove("IsWow64Process");
  EXPECT_FALSE(RunsUnderWow64());  // 32-bit Windows without the entry point: no error
  fakes.Fake("IsWow64Process", IsWow64Yes);
  EXPECT_TRUE(RunsUnderWow64());
  fakes.Fake("IsWow64Process", IsWow64Fails);
  try {
    RunsUnderWow64();
    // Reached only when the call above returns instead of throwing.
    ADD_FAILURE() << "no error raised";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "IsWow64: bad process handle");
  }
}

// Fake redirection switches that record their calls.
struct RedirCalls {
  // Counts and values seen by the two fakes below; a test sets revertResult to make the revert
  // fail.
  int disables = 0;
  int reverts = 0;
  PVOID revertedWith = nullptr;
  BOOL revertResult = TRUE;
} redirCalls;
// A recognizable value that is never dereferenced: seeing it again in the revert shows that the
// saved value was passed back unchanged.
PVOID const kOldValueMarker = reinterpret_cast<PVOID>(static_cast<std::uintptr_t>(0x5eed));

BOOL WINAPI FakeDisable(PVOID* old) {
  ++redirCalls.disables;
  *old = kOldValueMarker;
  return TRUE;
}
BOOL WINAPI FakeRevert(PVOID old) {
  // Counted before the result is chosen, so failed reverts are included.
  ++redirCalls.reverts;
  redirCalls.revertedWith = old;
  return redirCalls.revertResult;
}

class FSRedirSeams : public ::testing::Test {
 protected:
  // Clears what the previous test recorded and installs both fakes before the test body builds its
  // guard.
  void SetUp() override {
    redirCalls = RedirCalls{};
    fakes.Fake("Wow64DisableWow64FsRedirection", FakeDisable);
    fakes.Fake("Wow64RevertWow64FsRedirection", FakeRevert);
  }
  TEntryFakes fakes;
};

// A new guard has Active false, so neither switch reaches the system even though both entry points
// exist.
TEST_F(FSRedirSeams, InactiveGuardChangesNothing) {
  TFSRedir guard;
  EXPECT_TRUE(guard.Available);
  EXPECT_FALSE(guard.Active);
  guard.Disable();
  guard.Revert();
  EXPECT_EQ(redirCalls.disables, 0);
  EXPECT_EQ(redirCalls.reverts, 0);
  EXPECT_FALSE(guard.Disabled);
}

TEST_F(FSRedirSeams, ActiveGuardSwitchesOnceAndRetriesAFailedRevert) {
  TFSRedir guard;
  guard.Active = true;
  guard.Disable();
  guard.Disable();  // already off: no second call
  EXPECT_EQ(redirCalls.disables, 1);
  EXPECT_TRUE(guard.Disabled);
  EXPECT_EQ(guard.OldValue, kOldValueMarker);

  redirCalls.revertResult = FALSE;
  guard.Revert();
  EXPECT_TRUE(guard.Disabled);  // a failed revert stays disabled
  redirCalls.revertResult = TRUE;
  guard.Revert();
  EXPECT_FALSE(guard.Disabled);
  // One failed revert and one that worked. The next Revert adds none, because Disabled is already
  // false.
  EXPECT_EQ(redirCalls.reverts, 2);
  EXPECT_EQ(redirCalls.revertedWith, kOldValueMarker);
  guard.Revert();
  EXPECT_EQ(redirCalls.reverts, 2);
}

TEST_F(FSRedirSeams, GuardWithoutEntryPointsIsUnavailable) {
  // One missing entry point of the pair is enough: the guard then does not call the disable that
  // is still there, as it could not be undone.
  fakes.Remove("Wow64RevertWow64FsRedirection");
  TFSRedir guard;
  guard.Active = true;
  EXPECT_FALSE(guard.Available);
  guard.Disable();
  EXPECT_EQ(redirCalls.disables, 0);
}

// Without a guard the caller keeps the old value itself and hands it back. When the entry points
// are missing, both calls return false and the value stays null.
TEST_F(FSRedirSeams, FreeStandingSwitches) {
  PVOID old = nullptr;
  EXPECT_TRUE(RedirectionOff(old));
  EXPECT_EQ(old, kOldValueMarker);
  EXPECT_TRUE(RedirectionOn(old));
  EXPECT_EQ(redirCalls.revertedWith, kOldValueMarker);
  fakes.Remove("Wow64DisableWow64FsRedirection");
  fakes.Remove("Wow64RevertWow64FsRedirection");
  old = nullptr;
  EXPECT_FALSE(RedirectionOff(old));  // 32-bit Windows
  EXPECT_FALSE(RedirectionOn(old));
  EXPECT_EQ(old, nullptr);
}

// The shared guard is a global pointer. A second create keeps the existing object, and freeing
// resets the pointer to null, so a repeated free does nothing. The test begins and ends without a
// guard.
TEST(FSRedirShared, CreatedOnceAndFreed) {
  ASSERT_EQ(FSRedir, nullptr);
  CreateFSRedir();
  TFSRedir* first = FSRedir;
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(FSRedir->Active);
  CreateFSRedir();
  EXPECT_EQ(FSRedir, first);
  // The shared guard exists but is not active, so this leaves redirection alone.
  SharedRedirDisable();
  EXPECT_FALSE(FSRedir->Disabled);
  FreeFSRedir();
  EXPECT_EQ(FSRedir, nullptr);
  FreeFSRedir();
  SharedRedirDisable();  // no guard: nothing happens
}

// Leading backslashes and trailing spaces go, leading spaces stay. Only the first "(local)" is cut
// out, in any letter case and anywhere in the text: "a(local)b" gives "ab", and a doubled one
// leaves one behind. The bare word "local" becomes "localhost" only when it is the whole input, so
// "\\local" gives just "local".
TEST(MachineNames, Normalize) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"(local)", ""},          {"Local", "localhost"},
      {"local", "localhost"},   {"server   ", "server"},
      {"\\\\(LOCAL)", ""},      {"\\\\server", "server"},
      {"\\\\\\MyPC", "MyPC"},   {"MyPC", "MyPC"},
      {"a(local)b", "ab"},      {"(local)(local)", "(local)"},
      {"  server", "  server"}, {"", ""},
      {"\\\\local", "local"},   {"localhost ", "localhost"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeMachineName(c.in), c.out) << '"' << c.in << '"';
}

// The computer's name is an argument, so the outcome does not depend on the machine running the
// test. "\\(LOCAL)" normalizes to an empty name, which counts as local. "MyPC.example" does not,
// since a name is not cut at its dot.
TEST(MachineNames, LocalOnAComputerNamedMyPC) {
  struct Case {
    const char* name;
    bool local;
  } cases[] = {
      {"MYPC", true},      {"MyPC", true},        {"\\\\MyPC", true},      {"\\\\otherpc", false},
      {"", true},          {"(local)", true},     {"Local", true},         {"local", true},
      {"localhost", true}, {"localhost ", true},  {"127.0.0.1", true},     {"127.0.0.2", false},
      {".", false},        {"\\\\(LOCAL)", true}, {"MyPC.example", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsLocalMachineNameOf(c.name, "MyPC"), c.local) << '"' << c.name << '"';
}

TEST(MachineNames, ThisComputerIsLocal) {
  std::string name = LocalComputerName();
  ASSERT_FALSE(name.empty());
  EXPECT_TRUE(IsLocalMachineName(name));
  EXPECT_TRUE(IsLocalMachineName("\\\\" + LowerAscii(name)));
  // One extra letter at the end: a match on the beginning alone would not be enough.
  EXPECT_FALSE(IsLocalMachineName("\\\\" + name + "x"));
}

TEST(TokenPrivileges, UnderWine) {
  // Wine's token holds every privilege, so enabling succeeds.
  SetLastError(0xdeadbeef);
  EXPECT_EQ(EnableTokenPrivilege("SeDebugPrivilege"), 0u);
  // Overwritten again so that the code returned below cannot be a leftover of the call before.
  SetLastError(0xdeadbeef);
  EXPECT_EQ(EnableTokenPrivilege("SeNoSuchPrivilege"), static_cast<DWORD>(ERROR_NO_SUCH_PRIVILEGE));
}

int adjustCalls = 0;
BOOL WINAPI AdjustWithoutPrivilege(HANDLE, BOOL disableAll, PTOKEN_PRIVILEGES privileges, DWORD length,
                                   PTOKEN_PRIVILEGES, PDWORD) {
  ++adjustCalls;
  EXPECT_FALSE(disableAll);
  EXPECT_EQ(privileges->PrivilegeCount, 1u);
  EXPECT_EQ(privileges->Privileges[0].Attributes, static_cast<DWORD>(SE_PRIVILEGE_ENABLED));
  EXPECT_EQ(length, sizeof(TOKEN_PRIVILEGES));
  // What Windows does for a token that lacks the privilege: success, but not all assigned.
  SetLastError(ERROR_NOT_ALL_ASSIGNED);
  // TRUE together with that last error: a caller looking only at the return value would take the
  // privilege as enabled.
  return TRUE;
}

TEST(TokenPrivileges, NotHeldThroughSeam) {
  TEntryFakes fakes;
  fakes.Fake("AdjustTokenPrivileges", AdjustWithoutPrivilege);
  // The counter is global, so it starts from zero here for the exact counts below.
  adjustCalls = 0;
  SetLastError(0xdeadbeef);
  EXPECT_EQ(EnableTokenPrivilege("SeDebugPrivilege"), static_cast<DWORD>(ERROR_NOT_ALL_ASSIGNED));
  EXPECT_EQ(adjustCalls, 1);
  // An unknown name is refused before any adjustment.
  EXPECT_NE(EnableTokenPrivilege("SeNoSuchPrivilege"), 0u);
  EXPECT_EQ(adjustCalls, 1);
}

// The window gets a position and size other than zero, so a switch that also moved or resized it
// would show in the rectangles compared after both changes.
TEST(Topmost, SwitchesTheBandAndKeepsTheRectangle) {
  HWND window = CreateWindowExA(0, "STATIC", "topmost test", WS_POPUP | WS_VISIBLE, 10, 20, 200, 100, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  RECT before = {};
  GetWindowRect(window, &before);
  EXPECT_TRUE(SetWindowTopmost(window, true, true));
  EXPECT_TRUE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(SetWindowTopmost(window, false, false));
  EXPECT_FALSE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  RECT after = {};
  GetWindowRect(window, &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  DestroyWindow(window);
  // The handle no longer names a window, and the failure comes back as false.
  EXPECT_FALSE(SetWindowTopmost(window, true, true));  // a destroyed window
}

}  // namespace
