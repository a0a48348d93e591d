/*
 * Splits a command line into arguments in one pass and answers questions about the resulting list,
 * where a missing argument reads as empty text.
 */
#include "resume/command_line.h"

#include "base/ascii_text.h"
#include "base/contract.h"

namespace {
// Unsigned, because a signed char above 127 is negative and would count as a blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  for (;;) {
    while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
    if (i >= commandLine.size()) break;
    std::string argument;
    bool quoted = false;
    for (; i < commandLine.size(); ++i) {
      const char c = commandLine[i];
      if (c == '"') {
        // A quote toggles grouping anywhere in an argument, so a" b"c becomes the single argument
        // a bc; an unclosed quote runs to the end of the line.
        quoted = !quoted;
      } else if (!quoted && IsBlank(c)) {
        break;
      } else {
        argument += c;
      }
    }
    // Pushed even when empty, so a pair of quotes alone still takes up an index.
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

std::string ArgumentAt(const std::vector<std::string>& arguments, std::size_t index) {
  return index < arguments.size() ? arguments[index] : std::string();
}

bool HasRestoreSwitch(const std::vector<std::string>& arguments) {
  for (const auto& argument : arguments)
    if (LowerAscii(argument) == "/restore") return true;
  return false;
}

bool ListFollows(const std::vector<std::string>& arguments) {
  return ArgumentAt(arguments, 1) == quellon::kListFollowsArgument;
}
