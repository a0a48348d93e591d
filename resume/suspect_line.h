#pragma once
// The line above the table that names the suspects in plain words: the listed
// process that used the most of the processors in QL's sample, and the one
// holding the most private memory.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TSuspectCandidate {
  std::string name;                          // the image's file name, e.g. "chrome.exe"
  std::optional<int> share;                  // hundredths of a percent of all processors
  std::optional<std::uint64_t> privateBytes;  // the process's own memory
};

// Index of the candidate with the highest share (the first of equals); -1 when none has one.
int BusiestCandidate(const std::vector<TSuspectCandidate>& candidates);

// Index of the candidate with the most private memory (the first of equals); -1
// when none has a figure above 0.
int LargestCandidate(const std::vector<TSuspectCandidate>& candidates);

// E.g. "chrome.exe was using 97 % of the processors when Quellon stopped
// everything. Memory: chrome.exe holds 5,120 MB." The memory sentence only when
// a memory figure came; "" when no share came at all (a plain list).
std::string SuspectLine(const std::vector<TSuspectCandidate>& candidates);
