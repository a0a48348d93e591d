// The shell lockdown and its restore against the real (Wine) registry, and the
// start-up paths that restore: "/restore", the crash guard, "resume.exe /".
// The values touched are saved before each test and put back after it.

#include "resume/shell_policies.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "policy_values.h"
#include "resume/startup.h"
#include "system/settings.h"

namespace {

class ShellPolicies : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(OpenSettings(HKEY_CURRENT_USER, SettingsKeyPath)); }
  void TearDown() override { CloseSettings(); }

 private:
  TPolicyValuesGuard values_;
};

TEST_F(ShellPolicies, UserWithoutPolicyValues) {
  LockDownShellPolicies();
  EXPECT_EQ(Read(TaskMgrPolicy), 1u);
  EXPECT_EQ(Read(LogoffPolicy), 1u);
  EXPECT_EQ(Read(Guard), 1u);
  EXPECT_EQ(Read(SavedTaskMgr), 0u);
  EXPECT_EQ(Read(SavedLogoff), 0u);
  EXPECT_EQ(Read(SavedLock), 0u);
  EXPECT_EQ(Read(LockPolicy), std::nullopt);  // only its copy is written

  RestoreShellPolicies();
  EXPECT_EQ(Read(TaskMgrPolicy), 0u);  // written back as 0, not deleted
  EXPECT_EQ(Read(LogoffPolicy), 0u);
  EXPECT_EQ(Read(Guard), 0u);
  EXPECT_EQ(Read(SavedTaskMgr), 0u);  // the saved values stay
}

TEST_F(ShellPolicies, UsersOwnValuesComeBack) {
  Write(TaskMgrPolicy, 1);
  Write(LogoffPolicy, 0);
  Write(LockPolicy, 7);
  LockDownShellPolicies();
  EXPECT_EQ(Read(TaskMgrPolicy), 1u);
  EXPECT_EQ(Read(LogoffPolicy), 1u);
  EXPECT_EQ(Read(SavedTaskMgr), 1u);
  EXPECT_EQ(Read(SavedLogoff), 0u);
  EXPECT_EQ(Read(SavedLock), 7u);
  RestoreShellPolicies();
  EXPECT_EQ(Read(TaskMgrPolicy), 1u);  // a user whose value was 1 keeps 1
  EXPECT_EQ(Read(LogoffPolicy), 0u);
  EXPECT_EQ(Read(LockPolicy), 7u);
  EXPECT_EQ(Read(Guard), 0u);
}

TEST_F(ShellPolicies, MissingPolicyKeysAreCreated) {
  RegDeleteKeyExA(HKEY_CURRENT_USER, ExplorerPolicyKey, KEY_WOW64_64KEY, 0);
  LockDownShellPolicies();
  EXPECT_EQ(Read(LogoffPolicy), 1u);
}

TEST_F(ShellPolicies, RestoreWithoutSavedValuesLeavesPoliciesAndClearsGuard) {
  Write(TaskMgrPolicy, 1);
  Write(Guard, 1);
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
    EXPECT_EQ(RunResume(commandLine), 0);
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
  EXPECT_EQ(RunResume("resume.exe /" + std::to_string(GetCurrentProcessId())), ResumeSecondInstance);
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
  EXPECT_EQ(RunResume("resume.exe /"), 0);
  EXPECT_EQ(Read(TaskMgrPolicy), 0u);  // the closing steps wrote the saved values back
  EXPECT_EQ(Read(LogoffPolicy), 0u);
  EXPECT_EQ(Read(Guard), 0u);
}

}  // namespace
