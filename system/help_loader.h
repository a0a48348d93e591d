#pragma once
// Loader of the system's HTML Help control (hhctrl.ocx): loaded at start,
// freed at the end, its help entry points held ready.

#include <windows.h>

#include <string>

using THtmlHelpA = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
using THtmlHelpW = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

// Start-up calls LoadHelpControl when this is set.
constexpr bool LoadHelpControlAtStart = true;

// Loads hhctrl.ocx once, only by the full path of FindHelpControlPath, and binds its entries;
// a failed load leaves everything null and the next call tries again.
void LoadHelpControl();
// Frees the control and clears the entries; nothing when it is not loaded.
void UnloadHelpControl();
// The loaded control, or null.
HMODULE HelpControlHandle();
// HtmlHelpA, HtmlHelpW and the default entry (HtmlHelpA) of the loaded control, or null.
THtmlHelpA HtmlHelpAEntry();
THtmlHelpW HtmlHelpWEntry();
THtmlHelpA HtmlHelpDefaultEntry();

// FindHelpControl's path (base/help_control.h) as ANSI text; "" when it has none.
std::string FindHelpControlPath();
