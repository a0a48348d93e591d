/*
 * Asks kernel32 whether this process runs under WOW64, looking the function up at run time because
 * old Windows versions lack it.
 */
#include "system/wow64.h"

#include <windows.h>

#include "system/entry_points.h"

bool RunsUnderWow64() {
  using TIsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
  auto isWow64Process = BindEntry<TIsWow64Process>("kernel32", "IsWow64Process");
  if (isWow64Process == nullptr) return false;
  BOOL wow64 = FALSE;
  if (!isWow64Process(GetCurrentProcess(), &wow64)) throw EIsWow64Error();
  return wow64 != FALSE;
}
