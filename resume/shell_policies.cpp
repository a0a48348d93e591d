#include "resume/shell_policies.h"

#include <windows.h>

#include "system/registry.h"
#include "system/settings.h"

namespace {

// The policy keys may not exist on a fresh profile; the later writes open
// existing keys only, so they are made first.
void MakePolicyKey(const char* path) {
  TRegKey key;
  RegMakeKey("", HKEY_CURRENT_USER, path, key, false);
}

// Copies one policy value (0 when it cannot be read) into the settings key.
void SavePolicy(const char* path, const char* policy, const char* setting) {
  DWORD value = 0;
  RegGetDWord("", HKEY_CURRENT_USER, path, policy, value);
  PutIntSetting(setting, value);
}

void RestorePolicy(const char* path, const char* policy, const char* setting) {
  DWORD value = 0;
  if (GetIntSetting(setting, value)) RegPutDWord("", HKEY_CURRENT_USER, path, policy, value);
}

}  // namespace

void LockDownShellPolicies() {
  MakePolicyKey(SystemPolicyKey);
  MakePolicyKey(ExplorerPolicyKey);
  PutBoolSetting(RestoreGuardSetting, true);
  SavePolicy(SystemPolicyKey, "DisableTaskMgr", "DisableTaskMgr");
  SavePolicy(ExplorerPolicyKey, "NoLogoff", "NoLogoff");
  SavePolicy(SystemPolicyKey, "DisableLockWorkstation", "DisableLockWorkStation");
  RegPutDWord("", HKEY_CURRENT_USER, SystemPolicyKey, "DisableTaskMgr", 1);
  RegPutDWord("", HKEY_CURRENT_USER, ExplorerPolicyKey, "NoLogoff", 1);
}

void RestoreShellPolicies() {
  RestorePolicy(SystemPolicyKey, "DisableTaskMgr", "DisableTaskMgr");
  RestorePolicy(ExplorerPolicyKey, "NoLogoff", "NoLogoff");
  PutBoolSetting(RestoreGuardSetting, false);
}
