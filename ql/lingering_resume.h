// A resume that QL ended and that would not go (stuck in a wait no
// termination reaches). Its swept processes are awake and the shell policies
// back already; what waits for it to go is a new activation, which would meet
// a second instance (resume's mutex). Until it goes the hotkey stays off, QL's
// window says why, and a timer of the window ends it again every kEndSliceMs.
#pragma once

#include <windows.h>

#include "ql/handles.h"

namespace ql {

inline constexpr UINT_PTR kLingeringResumeTimerId = 4614;

// Takes over resume's handle and starts the window's timer.
void KeepEndingResume(HWND window, UniqueHandle resume);

// True while a resume that would not end is still there.
bool ResumeLingers();

// The window's note while one lingers ("RESUME.EXE would not end ..."), else nullptr.
const wchar_t* LingeringResumeText();

// The timer's tick (WM_TIMER with kLingeringResumeTimerId): ends resume again;
// once it has gone, stops the timer, runs the shell restore when the guard
// says so, arms the hotkey and shows the window without the note.
void OnLingeringResumeTimer(HWND window);

}  // namespace ql
