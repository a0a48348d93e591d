// QL's one window: the information panel that also receives the hotkey, the
// notification icon's callback and a second start's show request.
#pragma once

#include <windows.h>

namespace ql {

// Posted by a second start of QL: show the window.
inline constexpr UINT kShowRequestMessage = WM_USER + 445;

extern HWND InfoWindow;
// True after QL showed the window, false after QL hid it.
extern bool InfoWindowShown;

// Registers the window class named className; returns false on failure.
bool RegisterInfoWindowClass(HINSTANCE instance, const wchar_t* className, HICON largeIcon, HICON smallIcon);

// Creates, stores ("HWND"), places and shows the window with its hidden
// buttons; returns null when the window cannot be created.
HWND CreateInfoWindow(HINSTANCE instance, const wchar_t* className, const wchar_t* title, int showCommand);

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
