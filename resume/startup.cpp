#include "resume/startup.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/process_identity.h"
#include "base/unique_handle.h"
#include "resume/command_line.h"
#include "resume/handed_list.h"
#include "resume/pid_list.h"
#include "resume/process_system.h"
#include "resume/safe_closing.h"
#include "resume/screen_return.h"
#include "resume/shell_policies.h"
#include "resume/suspend_form.h"
#include "resume/suspended_table.h"
#include "store/db_mutex.h"
#include "store/mok_db.h"
#include "system/fs_redir.h"
#include "system/help_loader.h"
#include "system/registry.h"
#include "system/settings.h"
#include "ui/application.h"
#include "ui/controls/window_creation_error.h"

TResumeUnits::TResumeUnits() {
  CreateFSRedir();
  InitWow64View();
  CreateDbMutex();
}

TResumeUnits::~TResumeUnits() {
  UnloadHelpControl();  // only when help was asked for: it is loaded then, not at start
  CloseDbMutex();
  FreeFSRedir();
}

namespace {

using quellon::ResumeDone;
using quellon::ResumeFault;
using quellon::ResumeNoList;
using quellon::ResumeNoWindow;
using quellon::ResumeProcessesLeft;
using quellon::ResumeSecondInstance;
using quellon::TResumeExitStatus;

// The window's run: the title, the main form made over the ids (its creation
// loads the table and closes the window when nothing is listed), and the
// message loop only while the window is shown. The form goes at the end of the
// run, as it would with the application object. Faults of handlers come out of
// here as exceptions (the application raises them again in its loops).
TResumeExitStatus RunEmergencyWindow(const TAwaitedItems& awaitItems, TSafeClosing& safeClosing) {
  Application->ResetRun();
  Application->SetTitle("Quellon Emergency Task Manager");
  TSuspendForm* form = Application->CreateForm<TSuspendForm>(awaitItems, Win32ProcessSystem(), &safeClosing);
  if (form->Phase() == TWindowPhase::Shown) Application->Run();
  Application->RaisePendingFault();  // one caught after the last pass of a loop
  // The loop can also end by a quit message of someone else: the list is still resume's to wake.
  if (form->Phase() == TWindowPhase::Shown) form->Close();
  // Done only when no given process can still be suspended: rows whose wake
  // failed, or ids the process list failed to show, leave the rest to QL.
  const bool accounted = form->Table().EveryProcessAccounted();
  form->Free();
  return accounted ? ResumeDone : ResumeProcessesLeft;
}

// After a fault the window is not continued: the safe closing runs, then the
// window goes if it still can (its destruction may fail in a broken state).
TResumeExitStatus CloseAfterFault(TResumeExitStatus status, TSafeClosing& safeClosing) {
  safeClosing.Run();
  try {
    if (auto* form = SuspendForm) {
      ShowWindow(form->Handle(), SW_HIDE);
      form->Free();
    }
  } catch (...) {
    // Nothing more to save: the processes are awake and the shell is back.
  }
  return status;
}

// The list did not come whole through the pipe; nothing was acted on.
struct ENoHandedList {};

// The moment the list came: every process QL listed was created before it.
std::uint64_t Now() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return FileTimeValue(now);
}

// The list of the command line, or (after "/-") the one QL writes into the
// pipe once the window and its controls are made. The ids are kept apart from
// the window and its store, so the safe closing can wake them whatever state
// a fault leaves those in.
TAwaitedItems ListOf(const std::vector<std::string>& arguments, HANDLE listInput, TSafeClosing& safeClosing) {
  if (!ListFollows(arguments)) {
    std::vector<TActivationItem> items = ParseProcessList(ArgumentAt(arguments, 1));
    safeClosing.Begin(IdsOf(items), Win32ProcessSystem());
    return [items] { return items; };
  }
  return [listInput, &safeClosing] {
    const std::optional<std::string> list = ReadHandedList(listInput);
    if (!list) throw ENoHandedList();
    SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
    // A process created after resume started may still be QL's (it sampled
    // after starting resume); one created after the list came is not.
    Win32ProcessSystem().SetStartedAt(Now());
    std::vector<TActivationItem> items = ParseProcessList(*list);
    safeClosing.Begin(IdsOf(items), Win32ProcessSystem());
    return items;
  };
}

}  // namespace

TResumeExitStatus RunResume(const std::string& commandLine, HANDLE listInput) {
  const auto arguments = SplitCommandLine(commandLine);
  // Started before QL's sample, resume leaves the processors to the processes
  // QL measures: it takes real-time priority once its list has come.
  if (!ListFollows(arguments)) SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
  OpenSettings(HKEY_CURRENT_USER, quellon::kSettingsKeyPath);
  if (HasRestoreSwitch(arguments)) {
    RestoreShellPolicies();
    CloseSettings();
    return ResumeDone;
  }
  bool restorePending = false;
  GetBoolSetting(quellon::kRestoreGuardValue, restorePending);
  if (restorePending) RestoreShellPolicies();

  TKernelHandle guiMutex(CreateMutexA(nullptr, FALSE, quellon::kResumeMutexName));
  if (GetLastError() == ERROR_ALREADY_EXISTS) return ResumeSecondInstance;

  // Taken now: by the close, the starter's id may name another process.
  TScreenReturn screenReturn;
  screenReturn.WatchStarter();
  TSafeClosing safeClosing;
  TResumeExitStatus status = ResumeDone;
  try {
    status = RunEmergencyWindow(ListOf(arguments, listInput, safeClosing), safeClosing);
  } catch (const ENoHandedList&) {
    // Nothing to wake and nothing locked down: QL still holds its list.
    status = ResumeNoList;
  } catch (const EWindowCreationError&) {
    status = CloseAfterFault(ResumeNoWindow, safeClosing);
  } catch (...) {
    status = CloseAfterFault(ResumeFault, safeClosing);
  }
  // The window is hidden by now, and the given processes are awake.
  screenReturn.GiveBack();
  if (guiMutex) ReleaseMutex(guiMutex.Get());
  CloseSettings();
  return status;
}
