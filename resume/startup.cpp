#include "resume/startup.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "base/unique_handle.h"
#include "resume/command_line.h"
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
using quellon::ResumeNoWindow;
using quellon::ResumeProcessesLeft;
using quellon::ResumeSecondInstance;
using quellon::TResumeExitStatus;

// The window's run: the title, the main form made over the ids (its creation
// loads the table and closes the window when nothing is listed), and the
// message loop only while the window is shown. The form goes at the end of the
// run, as it would with the application object. Faults of handlers come out of
// here as exceptions (the application raises them again in its loops).
TResumeExitStatus RunEmergencyWindow(const std::vector<TActivationItem>& items, TSafeClosing& safeClosing) {
  Application->ResetRun();
  Application->SetTitle("Quellon Emergency Task Manager");
  TSuspendForm* form = Application->CreateForm<TSuspendForm>(items, &safeClosing);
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

}  // namespace

TResumeExitStatus RunResume(const std::string& commandLine) {
  SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
  OpenSettings(HKEY_CURRENT_USER, quellon::kSettingsKeyPath);
  const auto arguments = SplitCommandLine(commandLine);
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
  // The ids are kept apart from the window and its store, so the safe closing
  // can wake them whatever state a fault leaves those in.
  const std::vector<TActivationItem> items = ParseProcessList(ArgumentAt(arguments, 1));
  TSafeClosing safeClosing;
  safeClosing.Begin(IdsOf(items), Win32ProcessSystem());
  TResumeExitStatus status = ResumeDone;
  try {
    status = RunEmergencyWindow(items, safeClosing);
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
