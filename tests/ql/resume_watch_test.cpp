// When QL counts a running resume as lost: a window that stopped answering for
// the hung limit in a row, or no window for the no-window limit.
#include <gtest/gtest.h>

#include <vector>

#include "ql/activation.h"
#include "ql/native_calls.h"
#include "ql/resume_watch_timing.h"
#include "ql/resume_watchdog.h"
#include "ql/sweep_guard.h"
#include "ql/watch_priority.h"
#include "victims.h"

namespace {

using State = ql::ResumeWindowState;
using ql::kHungWindowLimitMs;
using ql::kNoWindowLimitMs;

struct Look {
  DWORD afterStartMs;
  State state;
};

// Feeds the looks to a watch started at startTick; the index of the first look
// that found resume lost, or -1.
int FirstLostLook(DWORD startTick, const std::vector<Look>& looks) {
  ql::ResumeWatch watch(startTick);
  for (size_t i = 0; i < looks.size(); ++i) {
    if (watch.Lost(looks[i].state, startTick + looks[i].afterStartMs)) return static_cast<int>(i);
  }
  return -1;
}

TEST(ResumeWatch, CountsResumeLostOnlyAfterTheLimitsInARow) {
  const DWORD hung = kHungWindowLimitMs;
  const DWORD bare = kNoWindowLimitMs;
  struct {
    const char* what;
    std::vector<Look> looks;
    int firstLost;
  } cases[] = {
      {"answering all along", {{1000, State::kAnswering}, {bare + 5000, State::kAnswering}}, -1},
      {"hung just short of the limit",
       {{1000, State::kAnswering}, {2000, State::kHung}, {1000 + hung - 1, State::kHung}},
       -1},
      {"hung for the limit since the last answer",
       {{1000, State::kAnswering}, {2000, State::kHung}, {1000 + hung, State::kHung}},
       2},
      {"an answer in between starts the count again",
       {{1000, State::kHung},
        {hung - 100, State::kAnswering},
        {hung + 1000, State::kHung},
        {2 * hung - 200, State::kHung},
        {2 * hung - 100, State::kHung}},
       4},
      {"a window hung from its first look counts from the last look without it",
       {{500, State::kNone},
        {20000, State::kNone},
        {20250, State::kHung},
        {20000 + hung - 1, State::kHung},
        {20000 + hung, State::kHung}},
       4},
      {"no window at all until the limit",
       {{1000, State::kNone}, {bare - 1, State::kNone}, {bare, State::kNone}},
       2},
      {"a window shown in time keeps it alive",
       {{bare - 1000, State::kAnswering}, {bare + 1000, State::kNone}},
       -1},
      {"gone again for the limit after its last window",
       {{5000, State::kAnswering}, {6000, State::kNone}, {5000 + bare, State::kNone}},
       2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstLostLook(1000, c.looks), c.firstLost) << c.what;
    // The tick count wraps after 49.7 days; the watch works across the wrap.
    EXPECT_EQ(FirstLostLook(0xFFFFFFFFu - 3000, c.looks), c.firstLost) << c.what << " (across the wrap)";
  }
}

// A process that outlives its first ends (on Windows: one stuck in a driver
// call): EndResume ends it again every slice until it has really gone.
int TerminateCalls = 0;
BOOL WINAPI TerminateOnThirdCall(HANDLE process, UINT exitCode) {
  return ++TerminateCalls >= 3 ? TerminateProcess(process, exitCode) : TRUE;
}

TEST(EndResume, EndsAgainUntilTheProcessHasReallyGone) {
  TVictim resume("victim_beta.exe");
  ASSERT_NE(resume.Process(), nullptr);
  ql::SweepGuard guard;
  TerminateCalls = 0;
  const DWORD start = GetTickCount();
  EXPECT_EQ(ql::EndResume(resume.Process(), guard, TerminateOnThirdCall), ql::kEndedByHostExitCode);
  EXPECT_EQ(TerminateCalls, 3);
  EXPECT_GE(GetTickCount() - start, 2 * ql::kEndSliceMs - 100);
  EXPECT_EQ(WaitForSingleObject(resume.Process(), 0), WAIT_OBJECT_0);
}

TEST(EndResume, AProcessThatEndsAtOnceCostsNoSlice) {
  TVictim resume("victim_beta.exe");
  ql::SweepGuard guard;
  const DWORD start = GetTickCount();
  EXPECT_EQ(ql::EndResume(resume.Process(), guard), ql::kEndedByHostExitCode);
  EXPECT_LT(GetTickCount() - start, ql::kEndSliceMs);
}

// A resume that no termination reaches: the swept processes are awake before
// the second try, not after resume has gone; QL gives up after the limit and
// says resume is still there.
ql::SweepGuard* WatchedGuard = nullptr;
std::vector<bool> WokenAtCall;
BOOL WINAPI TerminateNothing(HANDLE, UINT) {
  WokenAtCall.push_back(WatchedGuard->Woken());
  return TRUE;
}

TEST(EndResume, WakesTheSweptProcessesAfterTheFirstSliceOfAResumeThatWillNotEnd) {
  TVictim resume("victim_alpha.exe");
  TVictim swept("victim_beta.exe");
  ASSERT_TRUE(ql::BindNativeCalls());
  ql::ActivationCommandLine line;
  ql::SweptProcesses processes;
  ASSERT_TRUE(ql::SuspendAndList(swept.Pid(), line, processes));
  ql::SweepGuard guard(600000);
  guard.Arm(processes, nullptr);
  WatchedGuard = &guard;
  WokenAtCall.clear();
  const DWORD limit = 3 * ql::kEndSliceMs;
  EXPECT_EQ(ql::EndResume(resume.Process(), guard, TerminateNothing, limit), ql::kResumeStillThere);
  ASSERT_GE(WokenAtCall.size(), 3u);
  EXPECT_FALSE(WokenAtCall[0]);
  EXPECT_TRUE(WokenAtCall[1]);
  EXPECT_TRUE(swept.Beating());
  EXPECT_EQ(WaitForSingleObject(resume.Process(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  WatchedGuard = nullptr;
}

TEST(WatchPriority, RaisesProcessAndThreadWhileItLivesAndPutsBackWhatItFound) {
  ASSERT_TRUE(SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS));
  ASSERT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL));
  {
    ql::WatchPriority watching;
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(REALTIME_PRIORITY_CLASS));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_TIME_CRITICAL);
  }
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
}

}  // namespace
