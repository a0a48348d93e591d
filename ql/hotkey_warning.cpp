/*
 * Keeps one current warning about the hotkey and turns it into texts for the window and the tray
 * icon. NoteHotkeyRegistration sets the state; the two text functions only read it and return
 * string literals, which the caller must not free.
 */
#include "ql/hotkey_warning.h"

namespace ql {

namespace {

enum class Warning { kNone, kWinKeyComboTaken, kPlainComboTaken };

// Starts without a warning, so a first registration that succeeds reports no change.
Warning Current = Warning::kNone;

}  // namespace

bool NoteHotkeyRegistration(bool registered, bool withWinKey) {
  Warning next = Warning::kNone;
  if (!registered) next = withWinKey ? Warning::kWinKeyComboTaken : Warning::kPlainComboTaken;
  // A repeated failure of the same combination returns false, but failing with the Win key and
  // then without it changes the warning and returns true.
  if (next == Current) return false;
  Current = next;
  return true;
}

const wchar_t* HotkeyWarningText() {
  switch (Current) {
    case Warning::kWinKeyComboTaken:
      return L"Alt+Ctrl+Win+Home is taken by another program, so it cannot start Quellon. "
             L"Start QL with /nowinkey (or set DoNotRequireWinKey to 1) to use Alt+Ctrl+Home.";
    case Warning::kPlainComboTaken:
      return L"Alt+Ctrl+Home is taken by another program, so it cannot start Quellon. "
             L"Start QL without /nowinkey (and DoNotRequireWinKey 0) to use Alt+Ctrl+Win+Home.";
    case Warning::kNone:
      break;
  }
  return nullptr;
}

const wchar_t* TrayTipText() {
  switch (Current) {
    case Warning::kWinKeyComboTaken:
      return L"Quellon: Alt+Ctrl+Win+Home is taken by another program";
    case Warning::kPlainComboTaken:
      return L"Quellon: Alt+Ctrl+Home is taken by another program";
    case Warning::kNone:
      break;
  }
  return L"Quellon";
}

}  // namespace ql
