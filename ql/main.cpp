// QL, the resident hotkey host: start-up, message loop and shutdown.
#include <windows.h>

#include "base/contract.h"
#include "base/system_library.h"
#include "ql/activation_hotkey.h"
#include "ql/handles.h"
#include "ql/host_paths.h"
#include "ql/host_settings.h"
#include "ql/info_window.h"
#include "ql/native_calls.h"
#include "ql/privileges.h"
#include "ql/resource.h"
#include "ql/resume_recovery.h"
#include "ql/session_end_watch.h"
#include "ql/single_instance.h"
#include "ql/switches.h"
#include "ql/tray_icon.h"

using namespace ql;

namespace {

constexpr DWORD kSplashMilliseconds = 888;
constexpr int kTitleLength = 100;

wchar_t WindowTitle[kTitleLength];
wchar_t WindowClassName[kTitleLength];

int RunMessageLoop() {
  MSG message = {};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  // Before anything loads a library: QL runs elevated from a folder a user may write.
  RestrictDllSearchToSystemFolder();
  UniqueHandle instanceMutex(::CreateMutexW(nullptr, TRUE, quellon::kHostMutexNameW));
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    NotifyRunningHost();
    return 0;
  }

  wchar_t modulePath[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, modulePath, MAX_PATH);
  BuildHostPaths(modulePath);
  if (::GetFileAttributesW(ResumePath) == INVALID_FILE_ATTRIBUTES) {
    ::MessageBoxW(nullptr, L"Error: could not find GUI application. Reinstalling may solve the problem",
                  L"Quellon", MB_OK);
    return 0;
  }

  ScanSwitches(commandLine);
  UpdateRunEntry(AutoRun, AutorunCommand);
  EnableHostPrivileges();
  // Before the window and the hotkey: a lockdown left by programs that ended
  // with the emergency window up (or by a session that ended under them) would
  // otherwise last until the next emergency.
  RestoreLeftLockdown(::GetThreadDesktop(::GetCurrentThreadId()));

  HICON largeIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_QUELLON));
  LoadTrayIcon(instance);
  ::LoadStringW(instance, IDS_APP_TITLE, WindowTitle, kTitleLength);
  ::LoadStringW(instance, IDS_APP_TITLE, WindowClassName, kTitleLength);
  HICON smallIcon = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(IDI_SMALL), IMAGE_ICON,
                                                    ::GetSystemMetrics(SM_CXSMICON),
                                                    ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  RegisterInfoWindowClass(instance, WindowClassName, largeIcon, smallIcon);
  RegisterTaskbarCreatedMessage();
  if (CreateInfoWindow(instance, WindowClassName, WindowTitle, showCommand) == nullptr) return 0;
  if (!BindNativeCalls()) return 0;
  // Not fatal: without it only the end of the session during an activation goes unheard.
  StartSessionEndWatch(instance);

  RegisterActivationHotkey(InfoWindow);
  UpdateTrayIcon(InfoWindow, true);
  if (SplashMode) {
    ::Sleep(kSplashMilliseconds);  // the window was painted when it was created
    ::ShowWindow(InfoWindow, SW_HIDE);
    SplashMode = false;
  }
  ShowInfoButtons();
  // Time-critical for good: the hotkey must be served on a machine that a runaway program keeps busy.
  ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);

  int exitCode = RunMessageLoop();
  ::UnregisterHotKey(InfoWindow, kHotkeyId);
  if (instanceMutex) ::ReleaseMutex(instanceMutex.Get());
  return exitCode;
}
