#pragma once
// This computer's name and the test whether a machine name means this computer.

#include <string>

// GetComputerNameA; "" on failure.
std::string LocalComputerName();

// Strips leading backslashes, the first "(local)" and trailing blanks; "local" -> "localhost".
std::string NormalizeMachineName(const std::string& machine);
// IsLocalMachineName with a given computer name (for tests and for callers that hold it).
bool IsLocalMachineNameOf(const std::string& machine, const std::string& computerName);
// Empty, "local", "localhost", "127.0.0.1" or this computer's name (ASCII case-insensitive).
bool IsLocalMachineName(const std::string& machine);
