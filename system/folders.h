#pragma once
// The Windows and system folders and a file test. All text is 8-bit ANSI text.

#include <string>

// The Windows folder without trailing backslashes; "" on failure.
std::string GetWindowsFolder();
// The system folder (as reported to this process) without trailing backslashes; "" on failure.
std::string GetSystemFolder();

// A file (not a directory) exists at `path`.
bool FileExists(const std::string& path);
