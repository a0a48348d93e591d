// The warning QL gives when another program holds its hotkey combination: a
// band on the information window and the notification icon's tip.
#pragma once

namespace ql {

// Notes the result of a registration of the combination with or without the
// Win key; returns true when the warning changed (the window and the tip must
// then show it again).
bool NoteHotkeyRegistration(bool registered, bool withWinKey);

// The panel's warning (which combination is taken and how to choose the other),
// or nullptr while the hotkey works.
const wchar_t* HotkeyWarningText();

// The notification icon's tip: "Quellon", or a short note of the taken combination.
const wchar_t* TrayTipText();

}  // namespace ql
