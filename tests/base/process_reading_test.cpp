// One system-wide reading of every process, against real processes under
// Wine: ids, names, creation times, growing CPU times and memory; the query's
// failures through an injected entry point and the fault point.
#include "base/process_reading.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/fault_point.h"
#include "base/unique_handle.h"

namespace {

// The folder of the running test program, without a trailing backslash: "C:\t\a.exe" gives "C:\t".
std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring text(path);
  return text.substr(0, text.find_last_of(L'\\'));
}

// Joins the two FILETIME halves into one count of 100 ns units, so a high part of 1 and a low part
// of 2 give 4294967298. A failed query gives 0.
std::uint64_t CreationTimeOf(HANDLE process) {
  FILETIME creation, exit, kernel, user;
  if (!::GetProcessTimes(process, &creation, &exit, &kernel, &user)) return 0;
  return (static_cast<std::uint64_t>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
}

// Takes the length from the figures and so does not rely on a terminating null.
std::wstring NameOf(const TProcessFigures& figures) {
  return std::wstring(figures.imageName, figures.imageNameLength);
}

// A cpu_victim.exe of the test's own folder, ended when the test is done.
class TVictim {
 public:
  // Starts the child with the given arguments followed by the quoted beat path. If that fails,
  // process_ stays empty, Started() is false and the destructor has no process to end.
  explicit TVictim(const std::wstring& arguments) {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // The process id separates test programs running at the same time, the counter separates
    // victims within one: "reading-beat-1234-1", then "reading-beat-1234-2".
    beat_ = std::wstring(temp) + L"reading-beat-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(++started_);
    std::wstring commandLine = L"\"" + ProgramFolder() + L"\\cpu_victim.exe\" " + arguments + L" \"" + beat_ + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // CreateProcessW may write into its command line, so it gets a modifiable buffer.
    if (::CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
      process_.Reset(info.hProcess);
      ::CloseHandle(info.hThread);
      id_ = info.dwProcessId;
    }
  }
  ~TVictim() {
    // TerminateProcess returns before the child is gone. The wait comes before the delete because
    // a file the child still holds open may refuse deletion.
    if (process_) {
      ::TerminateProcess(process_.Get(), 0);
      ::WaitForSingleObject(process_.Get(), 10000);
    }
    ::DeleteFileW(beat_.c_str());
  }
  bool Started() const { return static_cast<bool>(process_); }
  DWORD Id() const { return id_; }
  HANDLE Handle() const { return process_.Get(); }

 private:
  static inline int started_ = 0;
  TKernelHandle process_;
  DWORD id_ = 0;
  std::wstring beat_;
};

// The test's own process is the one entry whose name and creation time are known here, so it is
// checked against what Win32 reports.
TEST(ProcessReading, ListsThisProcessWithItsNameCreationTimeAndMemory) {
  TProcessReading reading;
  ASSERT_TRUE(reading.Take());
  EXPECT_TRUE(reading.Taken());
  std::size_t visited = 0;
  bool foundSelf = false;
  reading.ForEach([&](const TProcessFigures& figures) {
    // Counted before the early return, so the total covers the other processes too and can be
    // compared with Count().
    ++visited;
    if (figures.processId != ::GetCurrentProcessId()) return;
    foundSelf = true;
    EXPECT_EQ(NameOf(figures), L"test_base_win32.exe");
    EXPECT_EQ(figures.creationTime, CreationTimeOf(::GetCurrentProcess()));
    EXPECT_GT(figures.workingSetSize, 0u);
    EXPECT_GT(figures.pagefileUsage, 0u);
    EXPECT_GT(figures.privateBytes, 0u);
  });
  EXPECT_TRUE(foundSelf);
  EXPECT_EQ(visited, reading.Count());
  EXPECT_GT(reading.Count(), 1u);

  TProcessFigures figures;
  const std::uint64_t created = CreationTimeOf(::GetCurrentProcess());
  EXPECT_TRUE(reading.Find(::GetCurrentProcessId(), created, figures));
  EXPECT_EQ(figures.processId, ::GetCurrentProcessId());
  // A creation time of 0 asks by id alone.
  EXPECT_TRUE(reading.Find(::GetCurrentProcessId(), 0, figures));
  // The same id with another creation time is another process.
  EXPECT_FALSE(reading.Find(::GetCurrentProcessId(), created + 1, figures));
}

TEST(ProcessReading, PrivateMemoryFollowsWhatTheProcessCommits) {
  TProcessReading before;
  ASSERT_TRUE(before.Take());
  // 64 << 20 is 67108864 bytes, large enough to stand out from the process's ordinary changes in
  // memory.
  constexpr std::size_t kBytes = 64 << 20;
  void* block = ::VirtualAlloc(nullptr, kBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(block, nullptr);
  // Committed pages join the working set only when touched, so one byte is written in each 4096.
  // The volatile access keeps the compiler from dropping the writes.
  for (std::size_t at = 0; at < kBytes; at += 4096) static_cast<volatile char*>(block)[at] = 1;
  TProcessReading after;
  ASSERT_TRUE(after.Take());
  TProcessFigures was, is;
  ASSERT_TRUE(before.Find(::GetCurrentProcessId(), 0, was));
  ASSERT_TRUE(after.Find(::GetCurrentProcessId(), 0, is));
  ::VirtualFree(block, 0, MEM_RELEASE);
  // Nine tenths, 60397977 bytes, leaves room for other memory the process gives back between the
  // readings.
  EXPECT_GE(is.privateBytes, was.privateBytes + kBytes * 9 / 10);
  EXPECT_GE(is.workingSetSize, was.workingSetSize + kBytes * 9 / 10);
}

TEST(ProcessReading, CpuTimeOfASpinningChildGrowsWhileAnIdleOneStays) {
  TVictim spinner(L"spin");
  TVictim idler(L"spin-on Z:\\nonexistent\\never");
  ASSERT_TRUE(spinner.Started());
  ASSERT_TRUE(idler.Started());

  TProcessReading first;
  TProcessFigures spinnerFirst, idlerFirst;
  // The children show up in a reading once they run.
  for (int tries = 0; tries < 200; ++tries) {
    // 200 tries with 50 ms between them give the children about 10 s to appear.
    ASSERT_TRUE(first.Take());
    if (first.Find(spinner.Id(), 0, spinnerFirst) && first.Find(idler.Id(), 0, idlerFirst)) break;
    ::Sleep(50);
  }
  ASSERT_EQ(spinnerFirst.processId, spinner.Id());
  ASSERT_EQ(idlerFirst.processId, idler.Id());
  EXPECT_EQ(NameOf(spinnerFirst), L"cpu_victim.exe");
  EXPECT_EQ(spinnerFirst.creationTime, CreationTimeOf(spinner.Handle()));
  EXPECT_EQ(idlerFirst.creationTime, CreationTimeOf(idler.Handle()));

  // Half a second of CPU within at most 30 s, even on a loaded machine.
  TProcessReading later;
  TProcessFigures spinnerLater, idlerLater;
  for (int tries = 0; tries < 300; ++tries) {
    ::Sleep(100);
    ASSERT_TRUE(later.Take());
    // The creation time goes along with the id, so a new process that reused the id would not be
    // taken for the spinner.
    ASSERT_TRUE(later.Find(spinner.Id(), spinnerFirst.creationTime, spinnerLater));
    // CPU times count in 100 ns units, so 5000000 is half a second.
    if (spinnerLater.CpuTime() >= spinnerFirst.CpuTime() + 5000000) break;
  }
  EXPECT_GE(spinnerLater.CpuTime(), spinnerFirst.CpuTime() + 5000000);
  EXPECT_GE(spinnerLater.userTime, spinnerFirst.userTime);
  EXPECT_GE(spinnerLater.kernelTime, spinnerFirst.kernelTime);
  // The idler is looked up in the same last reading, so both differences cover the same stretch of
  // time.
  ASSERT_TRUE(later.Find(idler.Id(), idlerFirst.creationTime, idlerLater));
  const std::uint64_t spun = spinnerLater.CpuTime() - spinnerFirst.CpuTime();
  // The bound grows with the spinner's own time: if that used 6000000 units, the idler must stay
  // below 1500000.
  EXPECT_LT(idlerLater.CpuTime() - idlerFirst.CpuTime(), spun / 4);
  EXPECT_GT(later.TakenAt(), first.TakenAt());
}

TEST(ProcessReading, TakenAtCountsIn100nsUnits) {
  TProcessReading first, second;
  ASSERT_TRUE(first.Take());
  // Read after the first Take, so the elapsed time can miss a little of the gap between the
  // readings; the 100 ms added below makes up for it.
  const ULONGLONG startTick = ::GetTickCount64();
  ::Sleep(300);
  ASSERT_TRUE(second.Take());
  const ULONGLONG elapsedMs = ::GetTickCount64() - startTick;
  const std::uint64_t between = second.TakenAt() - first.TakenAt();
  // 10 ms less than the sleep allows for coarse clocks: at least 2900000 units must lie between
  // the readings.
  EXPECT_GE(between, 290u * 10000);
  EXPECT_LE(between, (elapsedMs + 100) * 10000);
}

// A reading that was moved from must answer like one never taken, while the target keeps the
// count.
TEST(ProcessReading, MovesOwnTheBufferOnce) {
  TProcessReading taken;
  ASSERT_TRUE(taken.Take());
  const std::size_t count = taken.Count();
  TProcessReading moved(std::move(taken));
  EXPECT_FALSE(taken.Taken());
  EXPECT_EQ(taken.Count(), 0u);
  EXPECT_TRUE(moved.Taken());
  EXPECT_EQ(moved.Count(), count);
  TProcessReading assigned;
  // The target already holds a reading of its own, so the move assignment has to replace one, not
  // just fill an empty object.
  ASSERT_TRUE(assigned.Take());
  assigned = std::move(moved);
  EXPECT_FALSE(moved.Taken());
  EXPECT_EQ(assigned.Count(), count);
  TProcessFigures figures;
  EXPECT_TRUE(assigned.Find(::GetCurrentProcessId(), 0, figures));
}

// Injected stand-ins for the query.
std::vector<ULONG> lengthsAsked;
// How many more times GrowingQuery answers that the buffer is too small.
LONG mismatchesLeft = 0;
// The size GrowingQuery reports with that answer; 0 gives Take no hint.
ULONG sizeToReport = 0;

LONG NTAPI RealQuery(ULONG informationClass, PVOID information, ULONG length, PULONG returnLength) {
  // ntdll.dll is already loaded in a Windows process, so its module handle is enough and nothing
  // has to be freed.
  auto query = reinterpret_cast<TSystemQueryEntry>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  return query(informationClass, information, length, returnLength);
}

// Too small until mismatchesLeft runs out (a system whose processes keep coming), then the real answer.
LONG NTAPI GrowingQuery(ULONG informationClass, PVOID information, ULONG length, PULONG returnLength) {
  // Records each buffer size Take tries, which the tests below check for number and growth.
  lengthsAsked.push_back(length);
  EXPECT_EQ(informationClass, 5u);
  if (mismatchesLeft > 0) {
    --mismatchesLeft;
    if (returnLength != nullptr) *returnLength = sizeToReport;
    return static_cast<LONG>(0xC0000004);
  }
  return RealQuery(informationClass, information, length, returnLength);
}

LONG NTAPI DeniedQuery(ULONG, PVOID, ULONG length, PULONG) {
  lengthsAsked.push_back(length);
  return static_cast<LONG>(0xC0000022);  // access denied
}

TEST(ProcessReading, GrowsItsBufferAFewTimesAndThenGivesUp) {
  const struct {
    const char* what;
    LONG mismatches;
    ULONG reportedSize;
    bool taken;
  } cases[] = {
      {"told the size", 1, 2 << 20, true},
      {"told no size: doubles", 2, 0, true},
      {"never enough", 1000, 4 << 20, false},
      {"a size past what the query takes", 1000, 0xFFFFFFF0u, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lengthsAsked.clear();
    mismatchesLeft = c.mismatches;
    sizeToReport = c.reportedSize;
    TProcessReading reading;
    EXPECT_EQ(reading.Take(GrowingQuery), c.taken);
    EXPECT_EQ(reading.Taken(), c.taken);
    ASSERT_FALSE(lengthsAsked.empty());
    // Bounds the retries: with 1000 mismatches waiting, Take must give up after at most 8 queries.
    EXPECT_LE(lengthsAsked.size(), 8u);
    for (std::size_t i = 1; i < lengthsAsked.size(); ++i) {
      // Asking again with the same or a smaller buffer could not help, so each length must exceed
      // the one before.
      EXPECT_GT(lengthsAsked[i], lengthsAsked[i - 1]);
      // Skips the cases where the reported size is no usable guide: 0 says nothing, and 0xFFFFFFF0
      // is past what the query takes. For 2 << 20, each later buffer must be larger than 2097152
      // bytes, which leaves room for processes started in between.
      if (c.reportedSize != 0 && c.reportedSize < 0x80000000u) {
        EXPECT_GT(lengthsAsked[i], c.reportedSize);
      }
    }
    TProcessFigures figures;
    EXPECT_EQ(reading.Find(::GetCurrentProcessId(), 0, figures), c.taken);
  }
}

TEST(ProcessReading, AFailedQueryLeavesNoReading) {
  TProcessReading reading;
  // A good reading comes first, so the test shows that a later failure discards it and does not
  // leave old figures behind.
  ASSERT_TRUE(reading.Take());
  lengthsAsked.clear();
  EXPECT_FALSE(reading.Take(DeniedQuery));
  EXPECT_EQ(lengthsAsked.size(), 1u);  // an error that no larger buffer mends is not retried
  EXPECT_FALSE(reading.Taken());
  EXPECT_EQ(reading.Count(), 0u);
  int visited = 0;
  reading.ForEach([&](const TProcessFigures&) { ++visited; });
  EXPECT_EQ(visited, 0);
}

TEST(ProcessReading, TheFaultPointFailsTheReading) {
  faultPointHandler = [](const char* point) { return std::string(point) == "process-query"; };
  TProcessReading reading;
  const bool taken = reading.Take();
  // The handler is global, so it is cleared before the checks; the last Take then shows that the
  // same object works again.
  faultPointHandler = nullptr;
  EXPECT_FALSE(taken);
  EXPECT_FALSE(reading.Taken());
  EXPECT_TRUE(reading.Take());
}

}  // namespace
