// Times QL's suspension sweep against what it is made of and what it replaces:
// the CPU sample before it (asked kCpuSampleMs, as taken), the sweep over the
// sample's second reading (ql::SweepSampled, what follows the sample on the
// hotkey), the sweep over a tool help snapshot without figures
// (ql::SweepSnapshot, the sweep without a sample) and a bare loop of
// OpenProcess, NtSuspendProcess and CloseHandle over the same processes. Every
// round wakes what it suspended, and the sweeps take turns in going first.
// Writes milliseconds (medians) to OUT:
//   activation_bench OUT ROUNDS
//   sample_asked <ms> sample_taken <ms> sample_length <ms> sampled <ms> snapshot <ms> bare <ms> listed <n>
//   shares <n with a share above 0> snapall <ms> snapprocess <ms> windows <n listed with a window>

#include <windows.h>
// tlhelp32.h needs windows.h first.
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ql/activation.h"
#include "ql/image_place.h"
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

struct SampledTimes {
  double taken;   // the whole CpuSample::Take
  double length;  // between its two readings
  double sweep;   // SweepSampled after it
  int shares;     // listed with a share above 0
  int windows;    // listed with a window
};

SampledTimes TimeSampledSweep(std::vector<DWORD>& listed) {
  ql::ActivationCommandLine commandLine;
  ql::SweptProcesses swept;
  ql::CpuSample sample;
  SampledTimes times{};
  const double start = Now();
  if (!sample.Take()) std::exit(3);
  const double sampled = Now();
  // The rules are made after the sample, as the hotkey's sweep makes them.
  ql::SystemFolderPlaces places;
  ql::SweepRules rules(ql::CurrentSweepOwner(), places);
  ql::SweepSampled(sample, rules, commandLine, swept);
  times.sweep = Now() - sampled;
  times.taken = sampled - start;
  times.length = static_cast<double>(sample.Length()) / 10000.0;
  const std::wstring text = commandLine.Text();
  // Each item: the id, then its share and window fields after ":". A share has
  // no leading zero: one that starts with "0" is 0.
  for (std::size_t item = text.find(L'/') + 1; item != 0 && item <= text.size();) {
    std::size_t end = text.find(L';', item);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring fields = text.substr(item, end - item);
    const std::size_t share = fields.find(L':');
    if (share != std::wstring::npos && share + 1 < fields.size() && fields[share + 1] >= L'1' &&
        fields[share + 1] <= L'9')
      ++times.shares;
    if (fields.find(L":t") != std::wstring::npos) ++times.windows;
    item = end + 1;
  }
  listed.assign(commandLine.ListedProcesses().begin(), commandLine.ListedProcesses().end());
  swept.WakeAll(ql::NtResumeProcess);
  return times;
}

double TimeSnapshotSweep() {
  ql::ActivationCommandLine commandLine;
  ql::SweptProcesses swept;
  const double start = Now();
  ql::SystemFolderPlaces places;
  ql::SweepRules rules(ql::CurrentSweepOwner(), places);
  ql::SweepSnapshot(rules, commandLine, swept);
  const double elapsed = Now() - start;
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
  std::vector<double> taken, length, sampled, snapshot, bare, snapAll, snapProcess;
  std::vector<DWORD> listed;
  int shares = 0;
  int windows = 0;
  TimeSampledSweep(listed);  // warm-up: first touch of every process
  for (int round = 0; round < rounds; ++round) {
    SampledTimes times{};
    if (round % 2 == 0) {
      times = TimeSampledSweep(listed);
      snapshot.push_back(TimeSnapshotSweep());
      bare.push_back(TimeBareLoop(listed));
    } else {
      bare.push_back(TimeBareLoop(listed));
      snapshot.push_back(TimeSnapshotSweep());
      times = TimeSampledSweep(listed);
    }
    taken.push_back(times.taken);
    length.push_back(times.length);
    sampled.push_back(times.sweep);
    shares = times.shares;
    windows = times.windows;
    snapAll.push_back(TimeSnapshot(TH32CS_SNAPALL));
    snapProcess.push_back(TimeSnapshot(TH32CS_SNAPPROCESS));
  }
  FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  std::fprintf(out,
               "sample_asked %lu sample_taken %.3f sample_length %.3f sampled %.3f snapshot %.3f bare %.3f "
               "listed %zu shares %d snapall %.3f snapprocess %.3f windows %d\n",
               static_cast<unsigned long>(ql::kCpuSampleMs), Median(taken), Median(length), Median(sampled),
               Median(snapshot), Median(bare), listed.size(), shares, Median(snapAll), Median(snapProcess),
               windows);
  std::fclose(out);
  return 0;
}
