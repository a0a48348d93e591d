/*
 * Asks Windows for the critical mark through entry points bound at run time, so the program still
 * starts where one is missing. The ntdll query is used only when IsProcessCritical is absent, not
 * when that call fails.
 */
#include "system/critical_mark.h"

#include "system/entry_points.h"

namespace {

using TIsProcessCritical = BOOL(WINAPI*)(HANDLE, PBOOL);
using TNtQueryInformationProcess = LONG(NTAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);

// PROCESSINFOCLASS ProcessBreakOnTermination: a ULONG, non-zero for a critical process.
constexpr ULONG kProcessBreakOnTermination = 29;

}  // namespace

bool IsMarkedCritical(HANDLE process) {
  if (process == nullptr) return false;
  if (const auto isProcessCritical = BindEntry<TIsProcessCritical>("kernel32", "IsProcessCritical")) {
    BOOL critical = FALSE;
    return isProcessCritical(process, &critical) && critical;
  }
  const auto query = BindEntry<TNtQueryInformationProcess>("ntdll.dll", "NtQueryInformationProcess");
  if (!query) return false;
  ULONG breakOnTermination = 0;
  const LONG status =
      query(process, kProcessBreakOnTermination, &breakOnTermination, sizeof breakOnTermination, nullptr);
  // An NTSTATUS is negative for warnings and errors, so the value counts only otherwise.
  return status >= 0 && breakOnTermination != 0;
}
