#pragma once
// The line above the table that names the suspects in plain words: the listed
// process that used the most of the processors in QL's sample, and the one
// holding the most private memory. Read from the typed facts.

#include <string>
#include <vector>

#include "resume/process_facts.h"

// Index of the process with the highest share (the first of equals); -1 when none has one.
int BusiestProcess(const std::vector<TProcessFacts>& facts);

// Index of the process with the most private memory (the first of equals); -1
// when none has a figure above 0.
int LargestProcess(const std::vector<TProcessFacts>& facts);

// E.g. "chrome.exe was using 97 % of the processors when Quellon stopped
// everything. Memory: chrome.exe holds 5,120 MB." The memory sentence only when
// a memory figure came; "" when no share came at all (a plain list).
std::string SuspectLine(const std::vector<TProcessFacts>& facts);
