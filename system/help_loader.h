#pragma once
// Loader of the system's HTML Help control (hhctrl.ocx): loaded when help is
// first asked for (the first fetch of an entry point), never at start, and
// freed at the end. Nothing in an emergency needs it unless the user asks.

#include <windows.h>

#include <string>

using THtmlHelpA = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
using THtmlHelpW = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

// Loads hhctrl.ocx once, only by the full path of FindHelpControlPath, and binds its entries;
// a failed load leaves everything null and the next call tries again.
void LoadHelpControl();
// Frees the control and clears the entries; nothing when it is not loaded.
void UnloadHelpControl();
// The loaded control, or null; loads nothing.
HMODULE HelpControlHandle();
// HtmlHelpA, HtmlHelpW and the default entry (HtmlHelpA) of the control,
// loading it first when it is not loaded yet; null when it cannot be loaded.
THtmlHelpA HtmlHelpAEntry();
THtmlHelpW HtmlHelpWEntry();
THtmlHelpA HtmlHelpDefaultEntry();

// FindHelpControl's path (base/help_control.h) as ANSI text; "" when it has none.
std::string FindHelpControlPath();
