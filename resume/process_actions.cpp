/*
 * Ends or wakes a process given only its id, opening a new handle for each call with just the one
 * right that call needs.
 */
#include "resume/process_actions.h"

#include <windows.h>

#include "system/entry_points.h"
#include "base/unique_handle.h"

namespace {

using TNtResumeProcess = LONG(NTAPI*)(HANDLE);

constexpr int ResumeCallsPerProcess = 10;

}  // namespace

bool TerminateListed(std::uint32_t pid) {
  TKernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, pid));
  return process && TerminateProcess(process.Get(), 0) != 0;
}

bool ResumeListed(std::uint32_t pid) {
  const auto ntResumeProcess = BindEntry<TNtResumeProcess>("ntdll.dll", "NtResumeProcess");
  TKernelHandle process(OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, pid));
  if (!process || !ntResumeProcess) return false;
  bool done = false;
  // One success settles the result: a later call that fails does not turn it back to false.
  for (int call = 0; call < ResumeCallsPerProcess; ++call)
    if (ntResumeProcess(process.Get()) == 0) done = true;
  return done;
}
