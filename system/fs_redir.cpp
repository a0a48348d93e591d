/*
 * Switches WOW64 file-system redirection off and back on in two ways: through one shared guard
 * that remembers its state, and through two plain functions whose caller keeps the old value. Both
 * look their kernel32 entries up by name, so a Windows without them yields a refusal, not a
 * program that fails to load.
 */
#include "system/fs_redir.h"

#include "system/entry_points.h"

namespace {

using TDisableEntry = BOOL(WINAPI*)(PVOID*);

// The switch-off entry lives in the unit, not in the guard; every guard looks it up again.
TDisableEntry guardDisableEntry = nullptr;

}  // namespace

TFSRedir* FSRedir = nullptr;

TFSRedir::TFSRedir() {
  guardDisableEntry = BindEntry<TDisableEntry>("kernel32", "Wow64DisableWow64FsRedirection");
  RevertEntry = BindEntry<TRevertEntry>("kernel32", "Wow64RevertWow64FsRedirection");
  Available = guardDisableEntry != nullptr && RevertEntry != nullptr;
}

void TFSRedir::Disable() {
  if (!Active || !Available || Disabled) return;
  // Revert needs the OldValue filled here; the Disabled test above keeps a second call from
  // overwriting it.
  Disabled = guardDisableEntry(&OldValue) != FALSE;
}

void TFSRedir::Revert() {
  if (!Active || !Available || !Disabled) return;
  Disabled = RevertEntry(OldValue) == FALSE;
}

void CreateFSRedir() {
  if (FSRedir == nullptr) FSRedir = new TFSRedir();
}

void FreeFSRedir() {
  delete FSRedir;
  FSRedir = nullptr;
}

void SharedRedirDisable() {
  if (FSRedir != nullptr) FSRedir->Disable();
}

void SharedRedirRevert() {
  if (FSRedir != nullptr) FSRedir->Revert();
}

bool RedirectionOff(PVOID& oldValue) {
  auto disable = BindEntry<TDisableEntry>("kernel32", "Wow64DisableWow64FsRedirection");
  return disable != nullptr && disable(&oldValue) != FALSE;
}

bool RedirectionOn(PVOID oldValue) {
  auto revert = BindEntry<TFSRedir::TRevertEntry>("kernel32", "Wow64RevertWow64FsRedirection");
  return revert != nullptr && revert(oldValue) != FALSE;
}
