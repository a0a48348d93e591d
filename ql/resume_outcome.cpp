#include "ql/resume_outcome.h"

#include "base/contract.h"

namespace ql {

namespace {

struct OutcomeRow {
  DWORD exitCode;
  ResumeOutcome outcome;
};

constexpr ResumeOutcome kNothingLeft = {false, false};
constexpr ResumeOutcome kWakeAndRestore = {true, true};

constexpr OutcomeRow kOutcomes[] = {
    // Every given process was ended by the user or woken, and the shell put back.
    {quellon::ResumeDone, kNothingLeft},
    // Another resume holds the mutex: this one touched nothing.
    {quellon::ResumeSecondInstance, kWakeAndRestore},
    // resume's safe closing woke its list; what it could not reach QL still holds.
    {quellon::ResumeNoWindow, kWakeAndRestore},
    {quellon::ResumeFault, kWakeAndRestore},
    // Some given processes could not be woken, or not found to be woken.
    {quellon::ResumeProcessesLeft, kWakeAndRestore},
};

// Anything resume did not write on purpose: nobody took care of the list.
constexpr ResumeOutcome kOutsideEnd = kWakeAndRestore;

}  // namespace

ResumeOutcome OutcomeOf(DWORD exitCode) {
  for (const OutcomeRow& row : kOutcomes) {
    if (row.exitCode == exitCode) return row.outcome;
  }
  return kOutsideEnd;
}

}  // namespace ql
