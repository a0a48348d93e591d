#pragma once
// The Windows and system folders and a file test. Text is UTF-8; the calls are
// the wide ones, so a folder outside the system code page reads whole.

#include <string>

// The Windows folder without trailing backslashes; "" on failure.
std::string GetWindowsFolder();
// The system folder (as reported to this process) without trailing backslashes; "" on failure.
std::string GetSystemFolder();

// A file (not a directory) exists at `path`.
bool FileExists(const std::string& path);
