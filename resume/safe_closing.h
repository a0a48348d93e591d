#pragma once
// The part of the closing steps that must happen however resume ends: every
// given process woken, the shell policies back, the guard 0, the taskbar shown.
// It keeps its own copy of what it needs (the given process ids, the ones ended
// or woken on purpose) and owns the hidden taskbar, so it works without the window or
// the store. The start-up owns the one record of a run and hands it to the
// window, which tells it what it ended and hides the taskbar through it.

#include <windows.h>

#include <cstdint>
#include <vector>

#include "resume/hidden_taskbar.h"

class TProcessSystem;

class TSafeClosing {
 public:
  // A new run over the ids of the command line, opened through `system` when
  // woken; room for the ended ones is taken now.
  void Begin(const std::vector<std::int32_t>& pids, TProcessSystem& system);
  // End process succeeded for this id: it is not woken.
  void RememberEnded(std::uint32_t pid);
  // The window woke this id: it is not woken a second time (a process that
  // someone else had suspended as well stays so).
  void RememberWoken(std::uint32_t pid);
  // Woken already, by the window or by Run: never woken again, also not for
  // the other row of an id given twice.
  bool Woken(std::uint32_t pid) const;
  // The desktop's taskbar, hidden by the window while it is up.
  THiddenTaskbar& Taskbar() { return taskbar_; }
  // Wakes every given id neither ended nor woken (only a process created before resume
  // started: an id reused since is left alone) and remembers it as woken, so a
  // second run (a fault after the end of the session) wakes nothing twice;
  // restores the shell policies (guard 0) and shows the taskbar again. Throws nothing.
  void Run() noexcept;

 private:
  std::vector<std::uint32_t> given_;
  // Each id at most once, into the room taken at Begin: nothing here
  // allocates once the window runs.
  std::vector<std::uint32_t> ended_;
  std::vector<std::uint32_t> woken_;
  TProcessSystem* system_ = nullptr;
  THiddenTaskbar taskbar_;
};
