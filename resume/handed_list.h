#pragma once
// resume's side of the list that QL hands over after its sweep: QL starts
// resume with "resume.exe /-" before it samples, and writes the list into the
// anonymous pipe whose read end is resume's standard input (base/contract.h).

#include <windows.h>

#include <optional>
#include <string>

// How long resume waits for the list, in ms. QL writes it within a moment of
// its sweep; a QL that never does must not leave a hidden resume holding the
// single-instance mutex for good.
inline constexpr DWORD kHandedListWaitMs = 60000;

// The list argument's text ("/1234:9700;5678:0") as read from `input` up to
// quellon::kListEnd, the mark left out. Nothing (nullopt) when `input` is no
// pipe, when the pipe ends or fails before the mark, when the text would be
// longer than quellon::kLongestHandedList, or when no mark came within waitMs.
std::optional<std::string> ReadHandedList(HANDLE input, DWORD waitMs = kHandedListWaitMs);
