#include "resume/startup.h"

#include <windows.h>

#include "base/unique_handle.h"
#include "resume/command_line.h"
#include "resume/shell_policies.h"
#include "resume/suspend_form.h"
#include "store/db_mutex.h"
#include "system/help_loader.h"
#include "system/os_env.h"
#include "system/registry.h"
#include "system/settings.h"
#include "ui/application.h"

TResumeUnits::TResumeUnits() {
  CreateFSRedir();
  InitWow64View();
  CreateDbMutex();
  if (LoadHelpControlAtStart) LoadHelpControl();
}

TResumeUnits::~TResumeUnits() {
  UnloadHelpControl();
  CloseDbMutex();
  FreeFSRedir();
}

namespace {

// The window's run: the title, the main form, and the message loop only when
// the form found processes and is still open. The form goes at the end of the
// run, as it would with the application object.
void RunEmergencyWindow(const std::vector<std::string>& arguments) {
  Application->SetTitle("Quellon Emergency Task Manager");
  PidListArgument = ArgumentAt(arguments, 1);
  TSuspendForm* form = Application->CreateForm<TSuspendForm>();
  if (ProcessListGiven && !form->Closed()) Application->Run();
  form->Free();
}

}  // namespace

int RunResume(const std::string& commandLine) {
  SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
  OpenSettings(HKEY_CURRENT_USER, SettingsKeyPath);
  const auto arguments = SplitCommandLine(commandLine);
  if (HasRestoreSwitch(arguments)) {
    RestoreShellPolicies();
    CloseSettings();
    return 0;
  }
  bool restorePending = false;
  GetBoolSetting(RestoreGuardSetting, restorePending);
  if (restorePending) RestoreShellPolicies();

  TKernelHandle guiMutex(CreateMutexA(nullptr, FALSE, "QuellonGuiMutex"));
  if (GetLastError() == ERROR_ALREADY_EXISTS) return 0;

  RunEmergencyWindow(arguments);
  if (guiMutex) ReleaseMutex(guiMutex.Get());
  CloseSettings();
  return 0;
}
