// The sweep keeps a handle for every process it suspends and wakes through
// those handles: real victim processes under Wine.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "base/fault_point.h"
#include "base/process_identity.h"
#include "ql/activation.h"
#include "ql/native_calls.h"
#include "ql/swept_processes.h"
#include "victims.h"

namespace {

LONG NTAPI RefusingNtResumeProcess(HANDLE) { return static_cast<LONG>(0xC0000022); }  // access denied

class SweptProcessesTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ql::BindNativeCalls()); }
  void TearDown() override { faultPointHandler = nullptr; }
};

TEST_F(SweptProcessesTest, WakesTheLivingThroughItsHandlesAndLeavesAnEndedOneAlone) {
  TVictim alpha("victim_alpha.exe");
  TVictim beta("victim_beta.exe");
  ASSERT_TRUE(alpha.Beating());
  ql::ActivationCommandLine line;
  ql::SweptProcesses swept;
  ASSERT_TRUE(ql::SuspendAndList(alpha.Pid(), line, swept));
  ASSERT_TRUE(ql::SuspendAndList(beta.Pid(), line, swept));
  EXPECT_FALSE(alpha.Beating());
  EXPECT_FALSE(beta.Beating());
  ASSERT_EQ(swept.Count(), 2u);
  ASSERT_EQ(line.ListedProcesses().Size(), 2u);

  // The user ends alpha in resume; then resume is lost.
  ASSERT_TRUE(TerminateProcess(alpha.Process(), 7));
  DWORD exitCode = 0;
  ASSERT_TRUE(alpha.Ends(5000, exitCode));
  ql::SweptWakeCount count = swept.WakeAll(ql::NtResumeProcess);
  EXPECT_EQ(count.woken, 1u);
  EXPECT_EQ(count.ended, 1u);
  EXPECT_EQ(count.failed, 0u);
  EXPECT_TRUE(beta.Beating());
  // The kept handles (suspend and wait rights only) still name the processes
  // that were swept, not whatever has their ids now.
  EXPECT_EQ(WaitForSingleObject(swept[0], 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(swept[1], 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(SweptProcessesTest, CountsAProcessThatCannotBeWoken) {
  TVictim beta("victim_beta.exe");
  ql::ActivationCommandLine line;
  ql::SweptProcesses swept;
  ASSERT_TRUE(ql::SuspendAndList(beta.Pid(), line, swept));
  ql::SweptWakeCount refused = swept.WakeAll(RefusingNtResumeProcess);
  EXPECT_EQ(refused.failed, 1u);
  EXPECT_FALSE(beta.Beating());
  EXPECT_EQ(swept.WakeAll(ql::NtResumeProcess).woken, 1u);
  EXPECT_TRUE(beta.Beating());
}

// Without room for its handle a process is not suspended at all: nothing may
// stay suspended that QL could not wake again.
TEST_F(SweptProcessesTest, NoRoomForTheHandleLeavesTheProcessRunningAndUnlisted) {
  TVictim beta("victim_beta.exe");
  faultPointHandler = [](const char* point) { return std::strcmp(point, "swept-room") == 0; };
  ql::ActivationCommandLine line;
  ql::SweptProcesses swept;
  EXPECT_FALSE(ql::SuspendAndList(beta.Pid(), line, swept));
  EXPECT_TRUE(beta.Beating());
  EXPECT_EQ(swept.Count(), 0u);
  EXPECT_TRUE(line.ListedProcesses().Empty());
}

// Between the reading and the sweep a process may end and its id go to a new
// one: the creation time the reading gave tells them apart.
TEST_F(SweptProcessesTest, SweepsOnlyTheProcessTheReadingSaw) {
  TVictim beta("victim_beta.exe");
  const std::uint64_t created = ProcessCreationTime(beta.Process());
  ASSERT_NE(created, 0u);
  struct Case {
    const char* what;
    std::uint64_t creationTime;
    bool swept;
  };
  const Case cases[] = {
      {"a later process under the id", created + 1, false},
      {"an earlier one", created - 10000000, false},
      {"the very process", created, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ql::ActivationCommandLine line;
    ql::SweptProcesses swept;
    EXPECT_EQ(ql::SuspendAndList(beta.Pid(), line, swept, ql::kNoShare, c.creationTime), c.swept);
    EXPECT_EQ(beta.Beating(), !c.swept);
    EXPECT_EQ(swept.Count(), c.swept ? 1u : 0u);
    EXPECT_EQ(line.ListedProcesses().Size(), c.swept ? 1u : 0u);
    if (c.swept) {
      EXPECT_EQ(swept.WakeAll(ql::NtResumeProcess).woken, 1u);
    }
  }
}

TEST_F(SweptProcessesTest, MovesItsHandlesAndClosesThemOnce) {
  TVictim beta("victim_beta.exe");
  ql::ActivationCommandLine line;
  ql::SweptProcesses swept;
  ASSERT_TRUE(ql::SuspendAndList(beta.Pid(), line, swept));
  HANDLE kept = swept[0];
  ql::SweptProcesses moved(std::move(swept));
  EXPECT_EQ(swept.Count(), 0u);
  ASSERT_EQ(moved.Count(), 1u);
  EXPECT_EQ(moved[0], kept);
  ql::SweptProcesses assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.WakeAll(ql::NtResumeProcess).woken, 1u);
  assigned.Close();
  EXPECT_EQ(assigned.Count(), 0u);
  DWORD flags = 0;
  EXPECT_FALSE(GetHandleInformation(kept, &flags));
}

}  // namespace
