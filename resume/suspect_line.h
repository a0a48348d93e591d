#pragma once
// The line above the table that names the suspects in plain words: the listed
// process whose window had stopped answering, the one that used the most of
// the processors in QL's sample, and the one holding the most private memory
// when that is a share of the machine worth naming. Read from the typed facts.

#include <cstdint>
#include <string>
#include <vector>

#include "resume/process_facts.h"

// Index of the process with the highest share (the first of equals); -1 when none has one.
int BusiestProcess(const std::vector<TProcessFacts>& facts);

// Index of the process with the most private memory (the first of equals); -1
// when none has a figure above 0.
int LargestProcess(const std::vector<TProcessFacts>& facts);

// A process is named for its memory when it holds at least this share of the
// machine's physical memory.
inline constexpr std::uint64_t kMemorySuspectPercent = 10;

// E.g. "editor.exe was not responding: its window "Quarterly report" had not
// answered for at least 5 seconds. chrome.exe was using 97 % of the processors
// when Quellon stopped everything. Memory: chrome.exe holds 5,120 MB." The
// first sentence for the strongest not-responding process, the next two only
// when shares came; the memory one only when the largest holds at least
// kMemorySuspectPercent of `physicalMemory` (bytes; 0 when unknown: never).
// "" when nothing is worth saying (a plain list).
std::string SuspectLine(const std::vector<TProcessFacts>& facts, std::uint64_t physicalMemory);
