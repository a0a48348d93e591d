#pragma once
// resume's own reading of its command line: arguments split at blanks, double
// quotes group blanks into an argument and are dropped. Argument 0 is the
// program name as the starter wrote it ("resume.exe" on the activation line).

#include <string>
#include <string_view>
#include <vector>

// Every argument of `commandLine`, the program name first; empty for an empty line.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Argument `index`, or "" when there are fewer arguments.
std::string ArgumentAt(const std::vector<std::string>& arguments, std::size_t index);

// True when one argument, ASCII-lowered, equals "/restore" as a whole.
bool HasRestoreSwitch(const std::vector<std::string>& arguments);

// True when argument 1 is "/-" as a whole: the list comes through the pipe
// of resume's standard input (resume/handed_list.h).
bool ListFollows(const std::vector<std::string>& arguments);
