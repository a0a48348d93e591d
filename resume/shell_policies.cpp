#include "resume/shell_policies.h"

#include <windows.h>

#include "base/contract.h"
#include "system/registry.h"
#include "system/settings.h"

namespace {

// The policy keys may not exist on a fresh profile; the later writes open
// existing keys only, so they are made first.
void MakePolicyKey(const char* path) {
  TRegKey key;
  RegMakeKey("", HKEY_CURRENT_USER, path, key, false);
}

// Copies one policy value (0 when it cannot be read) into the settings key;
// false when the copy could not be stored.
bool SavePolicy(const char* path, const char* policy, const char* setting) {
  DWORD value = 0;
  RegGetDWord("", HKEY_CURRENT_USER, path, policy, value);
  return PutIntSetting(setting, value);
}

// Puts the user's saved value back. While a lockdown is pending the policy is
// on because of it, so a saved value that cannot be read (gone, or not a
// DWORD) puts back what the lockdown saves for a user without one: 0. Without
// a pending lockdown the policy is the user's own and is left alone.
void RestorePolicy(const char* path, const char* policy, const char* setting, bool lockdownPending) {
  DWORD value = 0;
  if (!GetIntSetting(setting, value)) {
    if (!lockdownPending) return;
    value = 0;
  }
  RegPutDWord("", HKEY_CURRENT_USER, path, policy, value);
}

}  // namespace

bool LockDownShellPolicies() {
  MakePolicyKey(SystemPolicyKey);
  MakePolicyKey(ExplorerPolicyKey);
  // Lock down only what can be put back: without the guard and the user's own
  // values in the settings key nothing could restore the policies after a crash.
  if (!PutBoolSetting(quellon::kRestoreGuardValue, true)) return false;
  const bool saved = SavePolicy(SystemPolicyKey, "DisableTaskMgr", "DisableTaskMgr") &&
                     SavePolicy(ExplorerPolicyKey, "NoLogoff", "NoLogoff") &&
                     SavePolicy(SystemPolicyKey, "DisableLockWorkstation", "DisableLockWorkStation");
  if (!saved) {
    PutBoolSetting(quellon::kRestoreGuardValue, false);
    return false;
  }
  RegPutDWord("", HKEY_CURRENT_USER, SystemPolicyKey, "DisableTaskMgr", 1);
  RegPutDWord("", HKEY_CURRENT_USER, ExplorerPolicyKey, "NoLogoff", 1);
  return true;
}

void RestoreShellPolicies() {
  bool lockdownPending = false;
  GetBoolSetting(quellon::kRestoreGuardValue, lockdownPending);
  RestorePolicy(SystemPolicyKey, "DisableTaskMgr", "DisableTaskMgr", lockdownPending);
  RestorePolicy(ExplorerPolicyKey, "NoLogoff", "NoLogoff", lockdownPending);
  PutBoolSetting(quellon::kRestoreGuardValue, false);
}
