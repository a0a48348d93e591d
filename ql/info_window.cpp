#include "ql/info_window.h"

#include <utility>

#include "base/window_dpi.h"
#include "ql/activation_hotkey.h"
#include "ql/handles.h"
#include "ql/host_settings.h"
#include "ql/lingering_resume.h"
#include "ql/resource.h"
#include "ql/tray_icon.h"
#include "ql/window_placement.h"
#include "ql/window_theme.h"

namespace ql {

HWND InfoWindow = nullptr;
bool InfoWindowShown = false;
int InfoWindowDpi = kDesignDpi;

namespace {

// Design units: pixels at 96 dpi.
constexpr int kWindowSize = 444;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 21;
constexpr int kButtonFontHeight = 14;
constexpr int kButtonsFromBottom = 30;

HWND OkButton = nullptr;
HWND HelpButton = nullptr;
HWND ExitButton = nullptr;
// Created once with the window and kept for the life of the process.
UniqueGdiObject ButtonFont;

HWND CreateButton(HWND window, HINSTANCE instance, const wchar_t* text, int id) {
  HWND button = ::CreateWindowExW(0, L"BUTTON", text, WS_CHILD, 0, 0, kButtonWidth, kButtonHeight, window,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  ApplyExplorerTheme(button);
  return button;
}

// The buttons' font, places and sizes at the window's DPI: OK and Help on the
// left, Exit on the right, along the bottom.
void PlaceButtons(HWND window) {
  const TDpiScale scale = InfoWindowScale();
  UniqueGdiObject font(::CreateFontW(scale.FontHeight(kButtonFontHeight), 0, 0, 0, FW_BOLD, FALSE, FALSE,
                                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                     L"Segoe UI, MS Sans Serif"));
  RECT client = {};
  ::GetClientRect(window, &client);
  const int top = client.bottom - scale.Pixels(kButtonsFromBottom);
  const struct {
    HWND button;
    int left;
  } places[] = {{OkButton, scale.Pixels(14)},
                {HelpButton, scale.Pixels(77)},
                {ExitButton, client.right - scale.Pixels(68)}};
  for (const auto& place : places) {
    if (!place.button) continue;
    ::SetWindowPos(place.button, nullptr, place.left, top, scale.Pixels(kButtonWidth),
                   scale.Pixels(kButtonHeight), SWP_NOZORDER | SWP_NOACTIVATE);
    if (font) ::SendMessageW(place.button, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
  }
  // The buttons hold the new font now: the old one may go.
  if (font) ButtonFont = std::move(font);
}

// The window's outer size at its DPI, keeping its centre where `suggested` is null.
void SizeWindow(HWND window, const RECT* suggested) {
  const int size = InfoWindowScale().Pixels(kWindowSize);
  if (suggested) {
    ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  ::SetWindowPos(window, nullptr, 0, 0, size, size, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A changed hotkey warning shows on the panel and in the icon's tip.
void ShowHotkeyWarning() {
  ::InvalidateRect(InfoWindow, nullptr, TRUE);
  UpdateTrayTip(InfoWindow);
}

}  // namespace

bool RegisterInfoWindowClass(HINSTANCE instance, const wchar_t* className, HICON largeIcon, HICON smallIcon) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = InfoWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = largeIcon;
  windowClass.hIconSm = smallIcon;
  windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = className;
  return ::RegisterClassExW(&windowClass) != 0;
}

HWND CreateInfoWindow(HINSTANCE instance, const wchar_t* className, const wchar_t* title, int showCommand) {
  HWND window = ::CreateWindowExW(WS_EX_TOOLWINDOW, className, title, WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                                  CW_USEDEFAULT, kWindowSize, kWindowSize, ::GetDesktopWindow(), nullptr,
                                  instance, nullptr);
  if (window == nullptr) return nullptr;
  ApplyExplorerTheme(window);
  InfoWindow = window;
  ListenToHotkeyWarning(ShowHotkeyWarning);
  StoreHostWindow(window);
  // Made at its 96-dpi size, the window is on its monitor now: it takes its size at that DPI.
  InfoWindowDpi = DpiOfWindow(window);
  if (InfoWindowDpi != kDesignDpi) SizeWindow(window, nullptr);
  CenterOnWorkArea(window, ::GetDesktopWindow());

  OkButton = CreateButton(window, instance, L"OK", IDC_OK_BUTTON);
  HelpButton = CreateButton(window, instance, L"Help", IDC_HELP_BUTTON);
  ExitButton = CreateButton(window, instance, L"Exit", IDC_EXIT_BUTTON);
  PlaceButtons(window);

  ::ShowWindow(window, showCommand);
  InfoWindowShown = true;
  ::UpdateWindow(window);
  return window;
}

void ApplyInfoWindowDpi(HWND window, int dpi, const RECT* suggested) {
  InfoWindowDpi = TDpiScale(dpi).Dpi();
  SizeWindow(window, suggested);
  PlaceButtons(window);
  ::InvalidateRect(window, nullptr, TRUE);
  RefreshTrayIcon(window);
}

void ShowInfoButtons() {
  ::ShowWindow(OkButton, SW_SHOW);
  ::ShowWindow(HelpButton, SW_SHOW);
  ::ShowWindow(ExitButton, SW_SHOW);
}

void ShowInfoWindow() {
  // A combination another program held may be free by now; the user looks here to find out.
  // Not while a resume that would not end is still there: it holds resume's mutex.
  if (!HotkeyArmed && !ResumeLingers()) RegisterActivationHotkey(InfoWindow);
  ::ShowWindow(InfoWindow, SW_SHOW);
  InfoWindowShown = true;
  ::SetWindowPos(InfoWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  ::SetActiveWindow(InfoWindow);
  UpdateTrayIcon(InfoWindow, true);
}

void HideInfoWindow() {
  ::ShowWindow(InfoWindow, SW_HIDE);
  InfoWindowShown = false;
  UpdateTrayIcon(InfoWindow, true);
}

void ToggleInfoWindow() {
  if (InfoWindowShown && ::IsWindowVisible(InfoWindow)) {
    HideInfoWindow();
  } else {
    ShowInfoWindow();
  }
}

void QuitHost() {
  UpdateTrayIcon(InfoWindow, false);
  ::DestroyWindow(InfoWindow);
  ::PostQuitMessage(0);
}

}  // namespace ql
