#pragma once
// The part of the closing steps that must happen however resume ends: every
// listed process woken, the shell policies back, the guard 0, the taskbar shown.
// It keeps its own copy of what it needs (the given process ids, the ones ended
// on purpose, the hidden taskbar), so it works without the window or the store.
// The start-up owns the one record of a run and hands it to the window, which
// tells it what it ended and hid.

#include <windows.h>

#include <cstdint>
#include <vector>

class TSafeClosing {
 public:
  // A new run over the ids of the command line; room for the ended ones is taken now.
  void Begin(const std::vector<std::int32_t>& pids);
  // End process succeeded for this id: it is not woken (the id may be reused by then).
  void RememberEnded(std::uint32_t pid);
  // The window hid this taskbar.
  void RememberHiddenTaskbar(HWND taskbar);
  void ForgetHiddenTaskbar() { hiddenTaskbar_ = nullptr; }
  // Wakes every given id not ended, restores the shell policies (guard 0) and
  // shows the taskbar again. Throws nothing.
  void Run() noexcept;

 private:
  std::vector<std::uint32_t> given_;
  std::vector<std::uint32_t> ended_;
  HWND hiddenTaskbar_ = nullptr;
};
