#include "ql/resume_outcome.h"

#include "base/contract.h"

namespace ql {

// Every other status leaves work: a second instance touched nothing; "no
// window" and "fault" woke what resume could reach, and QL still holds the
// rest; "processes left" says so itself; and anything resume did not write on
// purpose means nobody took care of the list.
bool ResumeTookCareOfAll(DWORD exitCode) { return exitCode == quellon::ResumeDone; }

}  // namespace ql
