// The shell lockdown and its restore against the real (Wine) registry, and the
// start-up paths that restore: "/restore", the crash guard, "resume.exe /".
// The values touched are saved before each test and put back after it.

#include "base/contract.h"
#include "resume/shell_policies.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "policy_values.h"
#include "resume/startup.h"
#include "system/settings.h"

namespace {

class ShellPolicies : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(OpenSettings(HKEY_CURRENT_USER, quellon::kSettingsKeyPath)); }
  void TearDown() override { CloseSettings(); }

 private:
  TPolicyValuesGuard values_;
};

// The user's policy values before the lockdown; nothing = no value at all.
struct TUserValues {
  const char* what;
  std::optional<DWORD> taskMgr, logoff, lock;
};

// The lockdown saves the user's values (0 for a missing one) and switches the two
// policies on; the lock policy is only copied. The restore writes the saved values
// back (a missing value comes back as 0, not deleted), keeps the copies and clears
// the guard.
TEST_F(ShellPolicies, LockdownSavesTheUsersValuesAndRestoreWritesThemBack) {
  const TUserValues cases[] = {
      {"no values", std::nullopt, std::nullopt, std::nullopt},
      {"task manager already forbidden", 1, 0, 7},
      {"both already on", 1, 1, 1},
  };
  for (const auto& user : cases) {
    SCOPED_TRACE(user.what);
    Write(TaskMgrPolicy, user.taskMgr);
    Write(LogoffPolicy, user.logoff);
    Write(LockPolicy, user.lock);
    ASSERT_TRUE(LockDownShellPolicies());
    EXPECT_EQ(Read(TaskMgrPolicy), 1u);
    EXPECT_EQ(Read(LogoffPolicy), 1u);
    EXPECT_EQ(Read(Guard), 1u);
    EXPECT_EQ(Read(SavedTaskMgr), user.taskMgr.value_or(0));
    EXPECT_EQ(Read(SavedLogoff), user.logoff.value_or(0));
    EXPECT_EQ(Read(SavedLock), user.lock.value_or(0));
    EXPECT_EQ(Read(LockPolicy), user.lock);

    RestoreShellPolicies();
    EXPECT_EQ(Read(TaskMgrPolicy), user.taskMgr.value_or(0));
    EXPECT_EQ(Read(LogoffPolicy), user.logoff.value_or(0));
    EXPECT_EQ(Read(LockPolicy), user.lock);
    EXPECT_EQ(Read(Guard), 0u);
    EXPECT_EQ(Read(SavedTaskMgr), user.taskMgr.value_or(0));
  }
}

TEST_F(ShellPolicies, MissingPolicyKeysAreCreated) {
  RegDeleteKeyExA(HKEY_CURRENT_USER, ExplorerPolicyKey, KEY_WOW64_64KEY, 0);
  LockDownShellPolicies();
  EXPECT_EQ(Read(LogoffPolicy), 1u);
}

// A lockdown left behind (policies on, guard 1) whose saved copies were lost or
// overwritten: what cannot be read as a DWORD restores the user's default 0,
// a saved DWORD comes back as it was. Never is a policy left on by the lockdown.
TEST_F(ShellPolicies, ALeftLockdownNeverKeepsAPolicyOnWhateverWasSaved) {
  struct Case {
    const char* saved;
    std::optional<DWORD> type;  // nothing: no saved value at all
    std::vector<BYTE> data;
    DWORD restored;
  } cases[] = {
      {"missing", std::nullopt, {}, 0},
      {"REG_SZ \"2\"", REG_SZ, {'2', 0}, 0},
      {"REG_QWORD 2", REG_QWORD, {2, 0, 0, 0, 0, 0, 0, 0}, 0},
      {"REG_DWORD of 2 bytes", REG_DWORD, {2, 0}, 0},
      {"REG_BINARY of 4 bytes", REG_BINARY, {2, 0, 0, 0}, 0},
      {"REG_DWORD 2", REG_DWORD, {2, 0, 0, 0}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    Write(TaskMgrPolicy, 1);
    Write(LogoffPolicy, 1);
    Write(Guard, 1);
    for (const TValueRef* saved : {&SavedTaskMgr, &SavedLogoff}) {
      Write(*saved, std::nullopt);
      if (c.type) WriteTyped(*saved, *c.type, c.data);
    }
    RestoreShellPolicies();
    EXPECT_EQ(Read(TaskMgrPolicy), c.restored);
    EXPECT_EQ(Read(LogoffPolicy), c.restored);
    EXPECT_EQ(Read(Guard), 0u);
  }
}

// Without a pending lockdown the policies are the user's own: a restore by hand
// with nothing saved leaves them as they are.
TEST_F(ShellPolicies, RestoreWithoutLockdownOrSavedValuesLeavesPoliciesAlone) {
  Write(TaskMgrPolicy, 1);
  Write(Guard, 0);
  RestoreShellPolicies();
  EXPECT_EQ(Read(TaskMgrPolicy), 1u);
  EXPECT_EQ(Read(LogoffPolicy), std::nullopt);
  EXPECT_EQ(Read(Guard), 0u);
}

// A crashed run: policies on, guard 1, the user's values saved.
void LeaveCrashedLockdown() {
  Write(TaskMgrPolicy, 1);
  Write(LogoffPolicy, 1);
  Write(Guard, 1);
  Write(SavedTaskMgr, 0);
  Write(SavedLogoff, 0);
}

TEST_F(ShellPolicies, RestoreSwitchInAnyCaseRestoresAndEnds) {
  for (const char* commandLine : {"resume.exe /restore", "RESUME.EXE /123 /ReStOrE"}) {
    LeaveCrashedLockdown();
    EXPECT_EQ(RunResume(commandLine), quellon::ResumeDone);
    EXPECT_EQ(Read(TaskMgrPolicy), 0u) << commandLine;
    EXPECT_EQ(Read(LogoffPolicy), 0u) << commandLine;
    EXPECT_EQ(Read(Guard), 0u) << commandLine;
  }
  // The restore does not look at the guard.
  LeaveCrashedLockdown();
  Write(Guard, 0);
  RunResume("resume.exe /restore");
  EXPECT_EQ(Read(TaskMgrPolicy), 0u);
}

TEST_F(ShellPolicies, CrashGuardRestoresBeforeASecondInstanceEnds) {
  // Another resume holds the single-instance mutex: this one restores, then ends
  // without a window, although its list names a running process (this one).
  HANDLE other = CreateMutexA(nullptr, FALSE, "QuellonGuiMutex");
  ASSERT_NE(other, nullptr);
  LeaveCrashedLockdown();
  EXPECT_EQ(RunResume("resume.exe /" + std::to_string(GetCurrentProcessId())), quellon::ResumeSecondInstance);
  EXPECT_EQ(Read(TaskMgrPolicy), 0u);
  EXPECT_EQ(Read(Guard), 0u);
  EXPECT_EQ(Read(SavedHandle), std::nullopt);  // no window was created
  CloseHandle(other);
}

TEST_F(ShellPolicies, EmptyListRestoresThroughTheClosingStepsWithoutLockingDown) {
  Write(TaskMgrPolicy, 1);
  Write(SavedTaskMgr, 0);
  Write(SavedLogoff, 0);
  Write(LogoffPolicy, 1);
  EXPECT_EQ(RunResume("resume.exe /"), quellon::ResumeDone);
  EXPECT_EQ(Read(TaskMgrPolicy), 0u);  // the closing steps wrote the saved values back
  EXPECT_EQ(Read(LogoffPolicy), 0u);
  EXPECT_EQ(Read(Guard), 0u);
}

}  // namespace
