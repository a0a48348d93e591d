#pragma once
// resume's exit status, read by QL: anything but ResumeDone makes QL wake every
// listed process itself (and restore the shell when the guard is still set).

enum TResumeExitStatus : int {
  // resume took care of its list: every listed process ended or woken, or nothing to do.
  ResumeDone = 0,
  // another resume holds "QuellonGuiMutex".
  ResumeSecondInstance = 1,
  // the window could not be created or shown.
  ResumeNoWindow = 2,
  // a fault reached resume's boundary; the safe closing ran.
  ResumeFault = 3,
  // after the closing steps some listed processes could not be woken (records left).
  ResumeProcessesLeft = 4,
};
