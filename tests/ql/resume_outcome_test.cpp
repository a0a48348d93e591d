// What QL does by resume's exit code: only ResumeDone leaves nothing to do;
// every other status, and whatever an outside end leaves, makes QL wake the
// swept processes and put the shell back when the guard says so.
#include "ql/resume_outcome.h"

#include <gtest/gtest.h>

#include "base/contract.h"
#include "ql/resume_watch_timing.h"

namespace {

TEST(ResumeOutcome, OnlyDoneLeavesNothingToDo) {
  struct {
    const char* what;
    DWORD exitCode;
    bool wake;
  } cases[] = {
      {"ResumeDone", quellon::ResumeDone, false},
      {"ResumeSecondInstance: touched nothing", quellon::ResumeSecondInstance, true},
      {"ResumeNoWindow", quellon::ResumeNoWindow, true},
      {"ResumeFault", quellon::ResumeFault, true},
      {"ResumeProcessesLeft", quellon::ResumeProcessesLeft, true},
      {"kResumeNotStarted", quellon::kResumeNotStarted, true},
      {"0: any outside end may leave it", 0, true},
      {"1: TerminateProcess by another program", 1, true},
      {"2: the old 'no window' number", 2, true},
      {"1460: QL ended a lost resume", ql::kEndedByHostExitCode, true},
      {"0xC0000005: crashed", 0xC0000005u, true},
      {"STILL_ACTIVE: could not be waited for", STILL_ACTIVE, true},
      {"just below the statuses", quellon::ResumeDone - 1, true},
      {"just above the statuses", quellon::ResumeProcessesLeft + 1, true},
  };
  for (const auto& c : cases) EXPECT_EQ(ql::ResumeTookCareOfAll(c.exitCode), !c.wake) << c.what;
}

}  // namespace
