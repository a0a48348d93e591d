/*
 * Reads this computer's name and decides whether a given name means this machine, comparing the
 * two in lower case after the given one is stripped of its decoration.
 */
#include "system/machine_name.h"

#include <windows.h>

#include <algorithm>

#include "base/ascii_text.h"

std::string LocalComputerName() {
  char buffer[MAX_PATH + 1] = {};
  DWORD size = sizeof buffer;
  if (!GetComputerNameA(buffer, &size) || size >= sizeof buffer) return {};
  return std::string(buffer, size);
}

std::string NormalizeMachineName(const std::string& machine) {
  if (LowerAscii(machine) == "local") return "localhost";
  // For a name of backslashes alone the search gives npos; min turns that into the size, so substr
  // returns "" and does not throw.
  std::string name = machine.substr(std::min(machine.find_first_not_of('\\'), machine.size()));
  size_t local = LowerAscii(name).find("(local)");
  // "\\PC (LOCAL)" is "PC (LOCAL)" by now, becomes "PC " here and "PC" after the loop.
  if (local != std::string::npos) name.erase(local, 7);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

bool IsLocalMachineNameOf(const std::string& machine, const std::string& computerName) {
  std::string name = LowerAscii(NormalizeMachineName(machine));
  if (name.empty() || name == "local" || name == "localhost" || name == "127.0.0.1") return true;
  return !computerName.empty() && name == LowerAscii(computerName);
}

bool IsLocalMachineName(const std::string& machine) {
  return IsLocalMachineNameOf(machine, LocalComputerName());
}
