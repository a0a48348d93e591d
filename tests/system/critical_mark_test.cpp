// The critical mark of a process: Wine has no critical process to show and no
// IsProcessCritical, so the two ways of reading the mark are faked; the real
// query is asked about this (not critical) process.

#include "system/critical_mark.h"

#include <gtest/gtest.h>

#include <optional>

#include "test_support.h"

namespace {

// What the faked entry points answer; nothing: the call fails.
std::optional<BOOL> isCriticalAnswer;
std::optional<ULONG> breakOnTerminationAnswer;
HANDLE askedAbout = nullptr;
ULONG askedClass = 0;

BOOL WINAPI FakeIsProcessCritical(HANDLE process, PBOOL critical) {
  askedAbout = process;
  *critical = 0x5A5A;  // poison: a failing call must not be read as its output
  if (!isCriticalAnswer) return FALSE;
  *critical = *isCriticalAnswer;
  return TRUE;
}

LONG NTAPI FakeNtQueryInformationProcess(HANDLE process, ULONG infoClass, PVOID info, ULONG size, PULONG) {
  askedAbout = process;
  askedClass = infoClass;
  if (size != sizeof(ULONG)) return static_cast<LONG>(0xC0000004);      // STATUS_INFO_LENGTH_MISMATCH
  *static_cast<ULONG*>(info) = 1;                                       // poison, as above
  if (!breakOnTerminationAnswer) return static_cast<LONG>(0xC0000022);  // STATUS_ACCESS_DENIED
  *static_cast<ULONG*>(info) = *breakOnTerminationAnswer;
  return 0;
}

TEST(CriticalMark, ReadThroughIsProcessCriticalElseTheBreakOnTerminationQuery) {
  struct Case {
    const char* what;
    bool hasIsProcessCritical;
    std::optional<BOOL> isCritical;
    bool hasQuery;
    std::optional<ULONG> breakOnTermination;
    bool critical;
  } cases[] = {
      {"IsProcessCritical: critical", true, TRUE, true, 0, true},
      {"IsProcessCritical: not critical (the query is not asked)", true, FALSE, true, 1, false},
      {"IsProcessCritical fails: unreadable", true, std::nullopt, true, 1, false},
      {"no IsProcessCritical, query: critical", false, std::nullopt, true, 1, true},
      {"no IsProcessCritical, query: not critical", false, std::nullopt, true, 0, false},
      {"no IsProcessCritical, query fails: unreadable", false, std::nullopt, true, std::nullopt, false},
      {"neither entry point", false, std::nullopt, false, 1, false},
  };
  const HANDLE process = GetCurrentProcess();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TEntryFakes fakes;
    if (c.hasIsProcessCritical)
      fakes.Fake("IsProcessCritical", FakeIsProcessCritical);
    else
      fakes.Remove("IsProcessCritical");
    if (c.hasQuery)
      fakes.Fake("NtQueryInformationProcess", FakeNtQueryInformationProcess);
    else
      fakes.Remove("NtQueryInformationProcess");
    isCriticalAnswer = c.isCritical;
    breakOnTerminationAnswer = c.breakOnTermination;
    askedAbout = nullptr;
    askedClass = 0;
    EXPECT_EQ(IsMarkedCritical(process), c.critical);
    if (c.hasIsProcessCritical || c.hasQuery) {
      EXPECT_EQ(askedAbout, process);  // through the handle given
    }
    if (!c.hasIsProcessCritical && c.hasQuery) {
      EXPECT_EQ(askedClass, 29u);  // ProcessBreakOnTermination
    }
  }
}

TEST(CriticalMark, NullHandleAndAnOrdinaryProcessAreNotCritical) {
  EXPECT_FALSE(IsMarkedCritical(nullptr));
  EXPECT_FALSE(IsMarkedCritical(GetCurrentProcess()));
}

}  // namespace
