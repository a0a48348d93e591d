#pragma once
// resume's start-up and end: the unit start-ups and their release, real-time
// priority, the settings key, "/restore", the crash guard of the shell
// policies, the single-instance mutex and the run of the emergency window.

#include <windows.h>

#include <string>

#include "base/contract.h"

// The unit start-ups in order (redirection guard, registry view flag, store
// mutex) for the object's lifetime, released in reverse order after the help
// viewer control, which is loaded only when help is first asked for.
class TResumeUnits {
 public:
  TResumeUnits();
  ~TResumeUnits();
  TResumeUnits(const TResumeUnits&) = delete;
  TResumeUnits& operator=(const TResumeUnits&) = delete;
};

// The program body over a command line ("resume.exe /1;2;3", or one holding
// "/restore"); returns the process's exit status. With "resume.exe /-" the
// list is read from the pipe `listInput` once the window is made (ResumeNoList
// when none comes whole). No exception leaves it: a fault ends in the safe
// closing and ResumeFault.
quellon::TResumeExitStatus RunResume(const std::string& commandLine, HANDLE listInput = nullptr);
