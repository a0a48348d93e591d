#pragma once
// WOW64 file-system redirection: the shared guard of resume and the plain switch.

#include <windows.h>

#include "core/component.h"

// Guard over WOW64 file-system redirection. Acts only while `Active` is set;
// resume never sets it, so its shared instance changes nothing there.
class TFSRedir : public TObject {
 public:
  QUELLON_CLASS_INFO(TFSRedir, TObject)
  TFSRedir();  // looks both kernel32 entry points up again; Active false
  TFSRedir(const TFSRedir&) = delete;
  TFSRedir& operator=(const TFSRedir&) = delete;

  // Switches redirection off for this thread when Active, Available and not Disabled.
  void Disable();
  // Switches it back when Active, Available and Disabled; a failed revert stays Disabled.
  void Revert();

  using TRevertEntry = BOOL(WINAPI*)(PVOID);
  PVOID OldValue = nullptr;
  TRevertEntry RevertEntry = nullptr;
  bool Disabled = false;
  bool Available = false;
  bool Active = false;
};

// The one shared guard of resume; null before CreateFSRedir and after FreeFSRedir.
extern TFSRedir* FSRedir;
// Creates the shared guard (first start-up step); a second call keeps the first guard.
void CreateFSRedir();
// Frees the shared guard (last step at exit); nothing when there is none.
void FreeFSRedir();
// FSRedir->Disable() / Revert() when the shared guard exists.
void SharedRedirDisable();
void SharedRedirRevert();

// Switches this thread's redirection off; false when the entry is missing or the call fails.
bool RedirectionOff(PVOID& oldValue);
// Switches it back with the value from RedirectionOff; false when missing or failing.
bool RedirectionOn(PVOID oldValue);
