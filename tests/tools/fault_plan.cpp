// Linked into the test builds of QL and RESUME (ql_faulty.exe, resume_faulty.exe):
// installs a fault-point handler that acts on the environment variable
// QUELLON_FAULT, a list of "point=action" pairs separated by ",":
//   throw  the point raises std::runtime_error
//   hang   the point never returns (the thread sleeps for good)
//   hold   the point returns only once the file named by QUELLON_FAULT_RELEASE
//          exists (a call that blocks until the test lets it go), then goes on
//   fail   the call at the point reports failure
//   fail-once  the first call at the point reports failure, the later ones go on
//   note   nothing changes; the point is only logged (the road passed it)
// With QUELLON_FAULT_LOG naming a file, each point that acts appends a line
// "<point>=<action>" to it first, so a test sees that the fault happened.
// The shipped programs are built without this file.
#include <windows.h>

#include <cstring>
#include <set>
#include <stdexcept>
#include <string>

#include "base/fault_point.h"

namespace {

std::string PlannedAction(const char* point) {
  char plan[1024] = {};
  DWORD length = GetEnvironmentVariableA("QUELLON_FAULT", plan, sizeof plan);
  if (length == 0 || length >= sizeof plan) return {};
  const std::string text(plan, length);
  const std::string key = std::string(point) + "=";
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    if (item.compare(0, key.size(), key) == 0) return item.substr(key.size());
    start = end + 1;
  }
  return {};
}

void LogAction(const char* point, const std::string& action) {
  char log[MAX_PATH] = {};
  DWORD length = GetEnvironmentVariableA("QUELLON_FAULT_LOG", log, sizeof log);
  if (length == 0 || length >= sizeof log) return;
  HANDLE file = CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string line = std::string(point) + "=" + action + "\n";
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

// Blocks until the release file exists; for good when none is named.
void HoldUntilReleased() {
  char release[MAX_PATH] = {};
  DWORD length = GetEnvironmentVariableA("QUELLON_FAULT_RELEASE", release, sizeof release);
  for (;;) {
    if (length != 0 && length < sizeof release && GetFileAttributesA(release) != INVALID_FILE_ATTRIBUTES) return;
    Sleep(50);
  }
}

bool ActOnPlan(const char* point) {
  const std::string action = PlannedAction(point);
  if (!action.empty()) LogAction(point, action);
  if (action == "throw") throw std::runtime_error(std::string("planned fault at ") + point);
  if (action == "hang") {
    for (;;) Sleep(INFINITE);
  }
  if (action == "hold") HoldUntilReleased();
  if (action == "fail-once") {
    static std::set<std::string> failed;
    return failed.insert(point).second;
  }
  return action == "fail";
}

// Runs before WinMain: the handler is in place from the first statement on.
[[maybe_unused]] const bool installed = (faultPointHandler = ActOnPlan, true);

}  // namespace
