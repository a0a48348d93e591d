#pragma once
// The process list: every running process with the full path of its image
// file, and the rules that turn a bare image name into a full path. Text is
// UTF-8, read through the wide calls, so no name is lost to the code page.

#include <windows.h>

#include <string>

#include "core/string_list.h"

// Appends one entry per process (text: image path, else bare name, "System Idle Process"
// for id 0, lowered on request; object: process id), then completes every entry without
// a backslash. False when no snapshot could be taken (no entries added).
bool ListProcesses(bool lowerCase, bool retryUnredirected, TStringList& list);

// The full image path of a process: QueryFullProcessImageNameW with the
// limited-information right where Windows has it, else the main module's name
// through psapi; "" when neither can open or query the process.
std::string ProcessImageName(DWORD processId);

// A full path for a bare image name, for a process whose path could not be
// read: "System" and "System Idle Process" stay as they are; any other name is
// looked for in the system folder, then in the Windows folder's SysWOW64 (never
// in the current folder or on the PATH); the name unchanged when neither has it.
std::string LocateImageFile(const std::string& name);

// LocateImageFile, retried once with WOW64 redirection off when it found no path.
std::string CompleteImagePath(const std::string& name);

// The path a SearchPathW call wrote into `buffer` of `bufferSize` characters, given its
// result: "" when it found nothing or the path did not fit (the call then wrote none).
std::string SearchPathHit(DWORD result, const wchar_t* buffer, DWORD bufferSize);
