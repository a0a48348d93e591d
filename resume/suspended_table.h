#pragma once
// What the suspended-process table reads from the system for one process.

#include <string>

#include "resume/suspended_record.h"

// ProductName, CompanyName and FileDescription of an image file. On failure (no
// version information, no such file, no path) the outputs become "", "" and ";;"
// and the result is false.
bool ReadVersionStrings(const std::string& path, std::string& product, std::string& company,
                        std::string& description);

// Times and memory counters of a running process (zero where a query fails),
// with its version strings; `path` is the process list's text for it.
TProcessDetails GatherProcessDetails(std::uint32_t pid, const std::string& path);
