// The window procedure of the information window: a message table and a command table.
#include "ql/activation_run.h"
#include "ql/info_window.h"
#include "ql/lingering_resume.h"
#include "ql/resource.h"
#include "ql/tray_icon.h"

namespace ql {

namespace {

using MessageHandler = LRESULT (*)(HWND window, WPARAM wParam, LPARAM lParam);
using CommandHandler = LRESULT (*)();

LRESULT OnDestroy(HWND, WPARAM, LPARAM) {
  UpdateTrayIcon(InfoWindow, false);
  ::PostQuitMessage(0);
  return 0;
}

LRESULT OnPaint(HWND window, WPARAM, LPARAM) {
  PaintInfoWindow(window);
  return 0;
}

LRESULT OnClose(HWND, WPARAM, LPARAM) {
  HideInfoWindow();  // the host keeps running
  return 0;
}

LRESULT OnSettingChange(HWND, WPARAM, LPARAM) {
  UpdateTrayIcon(InfoWindow, true);
  return 0;
}

// Moved to a monitor of another DPI, or the DPI changed: wParam's high word is the new one.
LRESULT OnDpiChanged(HWND window, WPARAM wParam, LPARAM lParam) {
  ApplyInfoWindowDpi(window, HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
  return 0;
}

LRESULT OnKeyDown(HWND, WPARAM wParam, LPARAM) {
  if (wParam == VK_RETURN || wParam == VK_ESCAPE) HideInfoWindow();
  return 0;
}

LRESULT OnSysCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  switch (wParam) {  // the whole value, as the system menu sends it
    case SC_MINIMIZE:
    case SC_DEFAULT:
      HideInfoWindow();
      return 0;
    case SC_MAXIMIZE:
    case SC_RESTORE:
      ShowInfoWindow();
      return 0;
    default:
      return ::DefWindowProcW(window, WM_SYSCOMMAND, wParam, lParam);
  }
}

LRESULT OnHotkey(HWND window, WPARAM, LPARAM) {
  RunActivation(window);
  ShowInfoWindow();
  return 0;
}

LRESULT OnTimer(HWND window, WPARAM wParam, LPARAM) {
  if (wParam == kLingeringResumeTimerId) OnLingeringResumeTimer(window);
  return 0;
}

LRESULT OnTrayCallback(HWND, WPARAM, LPARAM lParam) {
  if (lParam == WM_LBUTTONDOWN || lParam == WM_RBUTTONDOWN) ToggleInfoWindow();
  return 0;
}

LRESULT OnShowRequest(HWND, WPARAM, LPARAM) {
  ShowInfoWindow();
  return 0;
}

LRESULT Toggle() {
  ToggleInfoWindow();
  return 0;
}
LRESULT Help() {
  ShowHelpTopic();
  return 0;
}
LRESULT Quit() {
  QuitHost();
  return 1;
}
LRESULT Show() {
  ShowInfoWindow();
  return 0;
}
LRESULT Hide() {
  HideInfoWindow();
  return 0;
}

struct CommandEntry {
  WORD id;
  CommandHandler handle;
};

// The menu commands come only from other programs: the menu is shown nowhere.
constexpr CommandEntry kCommands[] = {
    {IDC_OK_BUTTON, Toggle}, {IDC_HELP_BUTTON, Help}, {IDC_EXIT_BUTTON, Quit},
    {IDM_SHOW, Show},        {IDM_HIDE, Hide},        {IDM_EXIT, Quit},
};

LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  UpdateTrayIcon(InfoWindow, true);
  for (const CommandEntry& command : kCommands) {
    if (command.id == LOWORD(wParam)) return command.handle();
  }
  return ::DefWindowProcW(window, WM_COMMAND, wParam, lParam);
}

struct MessageEntry {
  UINT message;
  MessageHandler handle;
};

constexpr MessageEntry kMessages[] = {
    {WM_DESTROY, OnDestroy},
    {WM_PAINT, OnPaint},
    {WM_CLOSE, OnClose},
    {WM_WININICHANGE, OnSettingChange},
    {WM_KEYDOWN, OnKeyDown},
    {WM_DPICHANGED, OnDpiChanged},
    {WM_COMMAND, OnCommand},
    {WM_SYSCOMMAND, OnSysCommand},
    {WM_HOTKEY, OnHotkey},
    {WM_TIMER, OnTimer},
    {kTrayCallbackMessage, OnTrayCallback},
    {kShowRequestMessage, OnShowRequest},
};

}  // namespace

LRESULT CALLBACK InfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The shell has (re)started with an empty notification area.
  if (message == TaskbarCreatedMessage && message != 0) {
    UpdateTrayIcon(InfoWindow, true);
    return 0;
  }
  for (const MessageEntry& entry : kMessages) {
    if (entry.message == message) return entry.handle(window, wParam, lParam);
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace ql
