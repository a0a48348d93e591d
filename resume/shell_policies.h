#pragma once
// The shell lockdown of the emergency window: the per-user policies that forbid
// the task manager and logging off are switched on while the window is shown,
// the user's own values are kept in the settings key, and the guard value
// (quellon::kRestoreGuardValue) lets the next start put them back after a crash.

// Sets the guard, saves the three policy values into the settings key and switches
// "DisableTaskMgr" and "NoLogoff" on. When the guard or a saved value cannot be
// written the policies are left alone (nothing could restore them) and the result
// is false. Failures to read or switch a policy are ignored.
bool LockDownShellPolicies();

// Writes the two saved values back and clears the guard. A saved value that
// cannot be read back restores its policy to 0 while the guard is set (the
// lockdown switched it on), and leaves it alone otherwise. Registry failures are ignored.
void RestoreShellPolicies();

// Names shared with the tests.
inline constexpr const char* SystemPolicyKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
inline constexpr const char* ExplorerPolicyKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
