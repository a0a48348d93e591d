// RESUME.EXE: the Quellon Emergency Task Manager, started by QL on its private
// desktop with the numbers of the processes it suspended.

#include <windows.h>

#include "base/contract.h"
#include "base/phase_marks.h"
#include "base/system_library.h"
#include "resume/startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  NotePhase(TPhaseMark::ResumeFirstCode);
  // Before anything loads a library: resume runs with QL's rights.
  RestrictDllSearchToSystemFolder();
  try {
    TResumeUnits units;
    return static_cast<int>(RunResume(GetCommandLineA(), GetStdHandle(STD_INPUT_HANDLE)));
  } catch (...) {
    // A fault outside the window's run (the unit start-ups, the command line),
    // before any process was acted on: the status tells QL to wake its list.
    return static_cast<int>(quellon::ResumeFault);
  }
}
