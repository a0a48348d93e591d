// Moments a program passes on its road, noted once each: where the time of an
// activation goes (the benchmark asks for them; nothing is written anywhere).
// A mark costs one counter read. A program's window answers the registered
// message kPhaseMarkMessage with a mark, so a probe on the same desktop reads
// them after the run's busy part without any file or shared object.
#pragma once

#include <windows.h>

#include <cstdint>

enum class TPhaseMark : int {
  // resume: the first statement of its own code.
  ResumeFirstCode = 0,
  // resume: the window and its controls exist, laid out and coloured (not yet
  // shown); everything that needs no list is done.
  ResumeWindowMade,
  // resume: its list has come (at once from the command line; after "/-" when
  // QL has written it after its sample and sweep).
  ResumeListCame,
  // resume: the system-wide process reading its rows come from is taken.
  ResumeReadingTaken,
  // resume: every row is in the table, sorted and marked.
  ResumeRowsBuilt,
  // resume: the list has painted for the first time with its rows.
  ResumeFirstPaintWithRows,
  // resume: the version strings and icons of every row are filled in.
  ResumeDetailsFilled,
  Count,
};

// The marks' names in the benchmark's figures, in the enum's order.
inline constexpr const char* kPhaseMarkNames[] = {
    "first-code", "window-made", "list-came", "reading-taken", "rows-built", "first-paint-with-rows", "details-filled",
};
static_assert(sizeof(kPhaseMarkNames) / sizeof(kPhaseMarkNames[0]) == static_cast<int>(TPhaseMark::Count));

// Notes the mark now, unless it was noted before.
void NotePhase(TPhaseMark mark);
// Microseconds from this process's creation to the mark; -1 while it is not passed.
std::int64_t PhaseMicroseconds(TPhaseMark mark);
// Forgets every mark but the first code (a test that runs a window again).
void ForgetPhasesAfterStart();

// "QuellonPhaseMark": wParam the mark's number; the answer is PhaseMicroseconds
// (cut to what an LRESULT holds; -1 for a mark not passed or not known).
inline constexpr wchar_t kPhaseMarkMessageName[] = L"QuellonPhaseMark";
// The registered message's number, 0 when it could not be registered.
UINT PhaseMarkMessage();
// The answer to PhaseMarkMessage for `wParam`.
LRESULT AnswerPhaseMark(WPARAM wParam);
