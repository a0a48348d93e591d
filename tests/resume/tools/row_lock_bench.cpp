// How often the emergency window takes the store lock for each row its list
// draws. Builds the window in-process as resume does (unit start-ups, settings,
// every running process but itself as the list), repaints the list once and
// counts the lock's acquisitions during that paint, then leaves through Exit.
//   row_lock_bench OUT
// OUT gets "records <n> rows <drawn> acquisitions <n>".

#include <windows.h>
// tlhelp32.h builds on windows.h.
#include <tlhelp32.h>

#include <cstdio>
#include <string>

#include "../columns.h"
#include "base/contract.h"
#include "resume/pid_list.h"
#include "resume/startup.h"
#include "resume/suspend_form.h"
#include "resume/suspended_table.h"
#include "store/db_mutex.h"
#include "store/mok_db_view.h"
#include "system/settings.h"
#include "ui/application.h"
#include "ui/controls/list_view.h"

namespace {

// "/pid;pid;..." of every process but this one and the system's own (ids 0 to 4).
std::string EveryOtherProcess() {
  std::string list = "/";
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return list;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID <= 4 || entry.th32ProcessID == GetCurrentProcessId()) continue;
    if (list.size() > 1) list += ";";
    list += std::to_string(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  TResumeUnits units;
  OpenSettings(HKEY_CURRENT_USER, quellon::kSettingsKeyPath);
  TSuspendForm* form = Application->CreateForm<TSuspendForm>(ParsePidList(EveryOtherProcess()));
  Application->ProcessMessages();

  const TSuspendedTable& table = form->Table();
  const HWND list = form->ListViewSuspended->Handle();
  // A header click re-sorts and drops the rendered rows; hidden meanwhile, the
  // list draws nothing until the measured paint, which renders every row it shows.
  ShowWindow(list, SW_HIDE);
  form->ListViewSuspended->OnColumnClick(form->ListViewSuspended, FieldPid);
  ShowWindow(list, SW_SHOW);
  ValidateRect(list, nullptr);
  const int readsBefore = table.RecordReads();
  const unsigned long before = DbMutexAcquisitions();
  RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const unsigned long acquisitions = DbMutexAcquisitions() - before;
  const int rows = table.RecordReads() - readsBefore;
  FILE* out = std::fopen(argv[1], "w");
  if (out) {
    std::fprintf(out, "records %d rows %d acquisitions %lu\n", table.RecordCount(), rows, acquisitions);
    std::fclose(out);
  }
  // Exit restores the shell policies that the first activation switched on.
  if (!form->Closed()) form->ButtonExitClick(nullptr);
  form->Free();
  CloseSettings();
  return out ? 0 : 1;
}
