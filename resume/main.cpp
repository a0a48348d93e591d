// RESUME.EXE: the Quellon Emergency Task Manager, started by QL on its private
// desktop with the numbers of the processes it suspended.

#include <windows.h>

#include "resume/startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  TResumeUnits units;
  return RunResume(GetCommandLineA());
}
