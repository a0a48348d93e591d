// QL's one window: the information panel that also receives the hotkey, the
// notification icon's callback and a second start's show request.
#pragma once

#include <windows.h>

#include "base/dpi_scale.h"

namespace ql {

// Posted by a second start of QL: show the window.
inline constexpr UINT kShowRequestMessage = WM_USER + 445;

extern HWND InfoWindow;
// The DPI the window is drawn at: its monitor's, as Windows reports it.
extern int InfoWindowDpi;
inline TDpiScale InfoWindowScale() { return TDpiScale(InfoWindowDpi); }
// True after QL showed the window, false after QL hid it.
extern bool InfoWindowShown;

// Registers the window class named className; returns false on failure.
bool RegisterInfoWindowClass(HINSTANCE instance, const wchar_t* className, HICON largeIcon, HICON smallIcon);

// Creates, stores ("HWND"), places and shows the window with its hidden
// buttons; returns null when the window cannot be created.
HWND CreateInfoWindow(HINSTANCE instance, const wchar_t* className, const wchar_t* title, int showCommand);

// Lays the window out at `dpi` (WM_DPICHANGED): the window takes `suggested`
// (Windows' rectangle for it; null: its size at that DPI), the buttons and their
// font follow, the panel is painted anew and the icon takes its picture for the
// screen's DPI.
void ApplyInfoWindowDpi(HWND window, int dpi, const RECT* suggested);

// Makes the OK, Help and Exit buttons visible (they are created hidden).
void ShowInfoButtons();

void ShowInfoWindow();
void HideInfoWindow();
// Hides the window when QL showed it and it is visible, else shows it.
void ToggleInfoWindow();
// Removes the icon, destroys the window and ends the message loop with 0.
void QuitHost();

// Draws the panel: grey ground, logo, banner, labels and explanation.
void PaintInfoWindow(HWND window);

// Shows the help topic with the HTML Help control, when it can be loaded.
void ShowHelpTopic();

LRESULT CALLBACK InfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ql
