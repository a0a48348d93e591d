// sweep_rules_table.exe OUTFILE: writes the sweep's name table, one
// "<name> <rule>" line per entry in table order ("spared", or "spared-once"
// for a name of which the first of a sweep is spared), so that the scenarios
// apply the table itself instead of a copy of it.
#include <windows.h>

#include <string>

#include "ql/sweep_rules.h"
#include "tool_io.h"

namespace {

const wchar_t* RuleText(ql::NameRule rule) {
  switch (rule) {
    case ql::NameRule::kSpared:
      return L"spared";
    case ql::NameRule::kSparedOncePerSweep:
      return L"spared-once";
  }
  return L"?";
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::vector<std::wstring> arguments = tools::Arguments();
  if (arguments.size() != 1) return 2;
  std::wstring text;
  for (const ql::SweepNameRule& entry : ql::kSweepNameRules) {
    text += std::wstring(entry.name) + L" " + RuleText(entry.rule) + L"\n";
  }
  return tools::WriteTextFile(arguments[0], text, true) ? 0 : 3;
}
