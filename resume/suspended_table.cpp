// The suspended-process table of TSuspendForm: loading the listed processes
// into dataSuspended and ending or resuming them.

#include "resume/suspended_table.h"

#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include "base/unique_handle.h"
#include "resume/process_actions.h"
#include "resume/safe_closing.h"
#include "resume/suspend_form.h"
#include "store/mok_db.h"
#include "store/mok_db_view.h"
#include "system/entry_points.h"
#include "system/file_version.h"
#include "system/processes.h"
#include "ui/application.h"

namespace {

using TGetProcessMemoryInfo = BOOL(WINAPI*)(HANDLE, PPROCESS_MEMORY_COUNTERS, DWORD);
std::uint64_t FileTimeValue(const FILETIME& time) {
  return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// The first entry of the process list with this id; -1 when none.
int FindProcessEntry(const TStringList& processes, std::int32_t pid) {
  for (int i = 0; i < processes.Count(); ++i)
    if (static_cast<std::uint32_t>(processes.Objects(i)) == static_cast<std::uint32_t>(pid)) return i;
  return -1;
}

TStringList FieldList(const std::vector<std::string>& fields) {
  TStringList list;
  for (const auto& field : fields) list.Add(field);
  return list;
}

}  // namespace

bool ReadVersionStrings(const std::string& path, std::string& product, std::string& company,
                        std::string& description) {
  product.clear();
  company.clear();
  description = NoVersionDescription;
  TFileVersionStrings strings;
  if (!ReadFileVersionStrings(path, strings)) return false;
  product = strings.productName;
  company = strings.companyName;
  description = strings.fileDescription;
  return true;
}

TProcessDetails GatherProcessDetails(std::uint32_t pid, const std::string& path) {
  TProcessDetails details;
  details.pid = pid;
  details.path = path;
  ReadVersionStrings(path, details.product, details.company, details.description);
  TKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid));
  if (!process) return details;
  FILETIME creation{}, exit{}, kernel{}, user{};
  if (GetProcessTimes(process.Get(), &creation, &exit, &kernel, &user)) {
    details.kernelTime = FileTimeValue(kernel);
    details.userTime = FileTimeValue(user);
  }
  const auto getMemoryInfo = BindEntry<TGetProcessMemoryInfo>("psapi.dll", "GetProcessMemoryInfo");
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (getMemoryInfo && getMemoryInfo(process.Get(), &counters, sizeof counters)) {
    details.pagefileUsage = counters.PagefileUsage;
    details.workingSetSize = counters.WorkingSetSize;
  }
  return details;
}

void TSuspendForm::LoadSuspendedProcesses(const std::vector<std::int32_t>& pids) {
  dataViewSuspended->ClearAll();
  TStringList processes;
  ListProcesses(false, true, processes);
  bool anyListed = false;
  for (std::int32_t pid : pids) anyListed = anyListed || FindProcessEntry(processes, pid) >= 0;
  if (anyListed) {
    // On screen (with the hourglass) while the details are gathered; a list
    // of processes that have all ended shows no window at all.
    Show();
    BringToFront();
    Application->ProcessMessages();
  }
  for (std::int32_t pid : pids) {
    const int entry = FindProcessEntry(processes, pid);
    if (entry < 0) continue;
    const auto details =
        GatherProcessDetails(static_cast<std::uint32_t>(processes.Objects(entry)), processes[entry]);
    TStringList fields = FieldList(BuildSuspendedRecord(details));
    dataViewSuspended->AddRecord(fields);
    // Version strings may come from a slow disk: keep answering meanwhile (the
    // action buttons ignore clicks until the table is complete).
    Application->ProcessMessages();
  }
  dataViewSuspended->SortBy(FieldCpuTime, false);
  dataViewSuspended->UpdateView(true, false);
  StepsAfterLoading();
}

void TSuspendForm::ActOnProcesses(bool resumeProcesses, bool terminateProcesses, bool selectedOnly) {
  std::vector<int> targets;
  if (selectedOnly) {
    dataViewSuspended->GetSelectedRecords(targets);
  } else {
    for (int r = 0; r < dataViewSuspended->RecordCount(); ++r) targets.push_back(r);
  }
  for (int r : targets) {
    TStringList record;
    dataSuspended->GetRecord(r, record);
    const std::uint32_t pid = record.Count() > FieldPid ? RecordPid(record[FieldPid]) : 0;
    if (terminateProcesses) {
      if (TerminateListed(pid)) {
        SafeClosing.RememberEnded(pid);
        dataViewSuspended->SetValue(r, FieldState, std::to_string(StateTerminated));
      }
    } else if (resumeProcesses) {
      if (ResumeListed(pid)) dataViewSuspended->SetValue(r, FieldState, std::to_string(StateRunning));
    }
  }
  std::vector<int> finished;
  for (int i = 0; i < dataViewSuspended->RecordCount(); ++i) {
    std::string state;
    dataSuspended->GetValue(i, FieldState, state);
    const std::int32_t code = RecordState(state, 3);
    if (code == StateRunning || code == StateTerminated) finished.push_back(i);
  }
  if (finished.empty()) return;
  dataViewSuspended->DeleteRecords(finished);
  dataViewSuspended->UpdateView(true, true);
}
