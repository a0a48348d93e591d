// Times QL's suspension sweep (ql::SuspendSweep, the code QL runs on the
// hotkey, which keeps a handle per suspended process) against a bare loop of OpenProcess, NtSuspendProcess and CloseHandle
// over the same processes. Every round wakes what it suspended, and the two
// take turns in going first. Writes milliseconds to OUT:
//   activation_bench OUT ROUNDS
//   sweep <median> bare <median> listed <n> snapall <median> snapprocess <median>

#include <windows.h>
// tlhelp32.h needs windows.h first.
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ql/activation.h"
#include "ql/native_calls.h"

namespace {

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void ResumeAll(const std::vector<DWORD>& pids) {
  for (DWORD pid : pids) {
    HANDLE process = OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, pid);
    if (!process) continue;
    ql::NtResumeProcess(process);
    CloseHandle(process);
  }
}

double TimeSweep(std::vector<DWORD>& listed) {
  ql::ActivationCommandLine commandLine;
  ql::SweptProcesses swept;
  const double start = Now();
  ql::SuspendSweep(commandLine, swept);
  const double elapsed = Now() - start;
  listed.assign(commandLine.ListedProcesses().begin(), commandLine.ListedProcesses().end());
  swept.WakeAll(ql::NtResumeProcess);
  return elapsed;
}

double TimeBareLoop(const std::vector<DWORD>& pids) {
  const double start = Now();
  for (DWORD pid : pids) {
    HANDLE process = OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, pid);
    if (!process) continue;
    ql::NtSuspendProcess(process);
    CloseHandle(process);
  }
  const double elapsed = Now() - start;
  ResumeAll(pids);
  return elapsed;
}

double TimeSnapshot(DWORD flags) {
  const double start = Now();
  HANDLE snapshot = CreateToolhelp32Snapshot(flags, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
  }
  const double elapsed = Now() - start;
  CloseHandle(snapshot);
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || !ql::BindNativeCalls()) return 2;
  const int rounds = std::max(1, std::atoi(argv[2]));
  std::vector<double> sweep, bare, snapAll, snapProcess;
  std::vector<DWORD> listed;
  TimeSweep(listed);  // warm-up: first touch of every process
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      sweep.push_back(TimeSweep(listed));
      bare.push_back(TimeBareLoop(listed));
    } else {
      bare.push_back(TimeBareLoop(listed));
      sweep.push_back(TimeSweep(listed));
    }
    snapAll.push_back(TimeSnapshot(TH32CS_SNAPALL));
    snapProcess.push_back(TimeSnapshot(TH32CS_SNAPPROCESS));
  }
  FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  std::fprintf(out, "sweep %.3f bare %.3f listed %zu snapall %.3f snapprocess %.3f\n", Median(sweep),
               Median(bare), listed.size(), Median(snapAll), Median(snapProcess));
  std::fclose(out);
  return 0;
}
