#include "ql/desktop_start.h"

#include "ql/text_buffer.h"

namespace ql {

bool StartOnDesktop(const wchar_t* application, wchar_t* commandLine, const wchar_t* desktopName,
                    StartedProcess& started) {
  // STARTUPINFOW takes a writable name.
  wchar_t desktop[MAX_PATH] = {};
  if (desktopName != nullptr && !CopyText(desktop, MAX_PATH, desktopName)) return false;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.lpDesktop = desktop[0] != L'\0' ? desktop : nullptr;
  PROCESS_INFORMATION created = {};
  if (!::CreateProcessW(application, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &created)) {
    return false;
  }
  UniqueHandle thread(created.hThread);
  started.process.Reset(created.hProcess);
  started.processId = created.dwProcessId;
  return true;
}

}  // namespace ql
