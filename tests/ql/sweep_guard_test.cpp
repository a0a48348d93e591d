// The sweep's guard with real victims under Wine: its deadline wakes what the
// sweep stopped exactly once, an answer in time takes the deadline off, and
// the end of the session wakes the processes before or after the sweep's end,
// also when Windows tells it to QL's window for it.
#include <gtest/gtest.h>

#include "ql/activation.h"
#include "ql/native_calls.h"
#include "ql/session_end_watch.h"
#include "ql/sweep_guard.h"
#include "victims.h"

namespace {

class SweepGuardTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ql::BindNativeCalls()); }
  // Sweeps the victim into swept as the activation does.
  void Sweep(const TVictim& victim, ql::SweptProcesses& swept) {
    ASSERT_TRUE(ql::SuspendAndList(victim.Pid(), line_, swept));
    ASSERT_FALSE(victim.Beating());
  }
  // Polls until the guard's deadline has passed; false after 30 s.
  static bool AwaitPassed(const ql::SweepGuard& guard) {
    for (int i = 0; i < 600 && !guard.Passed(); ++i) Sleep(50);
    return guard.Passed();
  }

 private:
  ql::ActivationCommandLine line_;
};

// gamma was suspended before the sweep (by another tool): the guard's wake
// undoes only the sweep's suspension, and the road's wake after it is no second one.
TEST_F(SweepGuardTest, ThePassedDeadlineWakesTheSweptProcessesOnce) {
  TVictim alpha("victim_alpha.exe");
  TVictim gamma("victim_beta.exe");
  ASSERT_TRUE(gamma.Suspend());
  ql::SweptProcesses swept;
  Sweep(alpha, swept);
  Sweep(gamma, swept);
  ql::SweepGuard guard(300);
  guard.Arm(swept, GetThreadDesktop(GetCurrentThreadId()));
  ASSERT_TRUE(AwaitPassed(guard));
  EXPECT_TRUE(guard.Woken());
  EXPECT_TRUE(alpha.Beating());
  EXPECT_FALSE(guard.Disarm()) << "an answer after the deadline comes too late";
  guard.WakeOnce();  // the road, back from its blocked call
  EXPECT_FALSE(gamma.Beating()) << "the suspension from before the sweep stays";
  ASSERT_TRUE(WakeSuspendedProcess(ql::NtResumeProcess, gamma.Process()));
  EXPECT_TRUE(gamma.Beating());
}

// Two guards with the same deadline, armed together; only the one whose
// resume never answered wakes its process.
TEST_F(SweepGuardTest, AnAnswerBeforeTheDeadlineTakesItOff) {
  TVictim answered("victim_alpha.exe");
  TVictim silent("victim_beta.exe");
  ql::SweptProcesses answeredSwept;
  ql::SweptProcesses silentSwept;
  Sweep(answered, answeredSwept);
  Sweep(silent, silentSwept);
  ql::SweepGuard answeredGuard(500);
  ql::SweepGuard silentGuard(500);
  answeredGuard.Arm(answeredSwept, nullptr);
  silentGuard.Arm(silentSwept, nullptr);
  EXPECT_TRUE(answeredGuard.Disarm());
  EXPECT_TRUE(answeredGuard.Disarm()) << "a later answer changes nothing";
  ASSERT_TRUE(AwaitPassed(silentGuard));
  EXPECT_TRUE(silent.Beating());
  EXPECT_FALSE(answeredGuard.Passed());
  EXPECT_FALSE(answeredGuard.Woken());
  EXPECT_FALSE(answered.Beating());
  answeredGuard.WakeOnce();  // the road's wake after resume failed
  EXPECT_TRUE(answered.Beating());
}

TEST_F(SweepGuardTest, TheEndOfTheSessionWakesTheSweptProcesses) {
  for (bool beforeTheSweepEnded : {true, false}) {
    SCOPED_TRACE(beforeTheSweepEnded ? "the session ends during the sweep" : "after the sweep");
    TVictim victim("victim_alpha.exe");
    ql::SweptProcesses swept;
    Sweep(victim, swept);
    ql::SweepGuard guard(600000);
    if (beforeTheSweepEnded) guard.SessionEnding();
    EXPECT_FALSE(guard.Woken());
    guard.Arm(swept, nullptr);
    if (!beforeTheSweepEnded) guard.SessionEnding();
    EXPECT_TRUE(guard.Woken());
    EXPECT_TRUE(victim.Beating());
    EXPECT_FALSE(guard.Passed());
  }
}

}  // namespace

// Windows tells QL's end-of-session window, on a thread of its own, while the
// road's thread is busy: the session that ends wakes the activation's
// processes; a cancelled end, the question before it, or an end after the
// activation wake nothing.
TEST_F(SweepGuardTest, TheEndOfSessionWindowTellsTheActivationUnderWay) {
  ASSERT_TRUE(ql::StartSessionEndWatch(GetModuleHandleW(nullptr)));
  HWND window = FindWindowW(ql::kSessionEndWindowClass, nullptr);
  ASSERT_NE(window, nullptr);
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    bool duringTheActivation;
    DWORD_PTR answer;
    bool woken;
  };
  const Case cases[] = {
      {"asked whether the session may end", WM_QUERYENDSESSION, 0, true, TRUE, false},
      {"the end cancelled", WM_ENDSESSION, FALSE, true, 0, false},
      {"the session ends", WM_ENDSESSION, TRUE, true, 0, true},
      {"the session ends after the activation", WM_ENDSESSION, TRUE, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TVictim victim("victim_alpha.exe");
    ql::SweptProcesses swept;
    Sweep(victim, swept);
    ql::SweepGuard guard(600000);
    guard.Arm(swept, nullptr);
    DWORD_PTR answer = 12345;
    {
      ql::SessionEndWatched watched(guard);
      if (c.duringTheActivation) {
        ASSERT_NE(SendMessageTimeoutW(window, c.message, c.wParam, 0, SMTO_BLOCK, 5000, &answer), 0);
      }
    }
    if (!c.duringTheActivation) {
      ASSERT_NE(SendMessageTimeoutW(window, c.message, c.wParam, 0, SMTO_BLOCK, 5000, &answer), 0);
    }
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(guard.Woken(), c.woken);
    EXPECT_EQ(victim.Beating(), c.woken);
  }
}
