#pragma once
// The shell's taskbar of the calling thread's desktop, hidden while the
// emergency window is up. One owner (the safe closing of the run) keeps it, so
// whichever way resume ends shows it again, once.

#include <windows.h>

class THiddenTaskbar {
 public:
  // Hides the desktop's taskbar, if it has one (the private desktop has none).
  void Hide();
  // Shows again what Hide hid; nothing when nothing is hidden. Throws nothing.
  void Show() noexcept;
  bool Hidden() const { return taskbar_ != nullptr; }

 private:
  HWND taskbar_ = nullptr;
};
