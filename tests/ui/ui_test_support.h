#pragma once
// Helpers of the GUI tests: message pumping and message recording.

#include <windows.h>

// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <vector>

// Handles every pending message of this thread (also those of other dialogs).
inline void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Records the messages a window receives, through a second subclass.
class MessageRecorder {
 public:
  explicit MessageRecorder(HWND window) : window_(window) {
    SetWindowSubclass(window_, &Record, kId, reinterpret_cast<DWORD_PTR>(this));
  }
  ~MessageRecorder() { RemoveWindowSubclass(window_, &Record, kId); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  const std::vector<UINT>& Messages() const { return messages_; }
  bool Received(UINT message) const {
    for (UINT m : messages_)
      if (m == message) return true;
    return false;
  }
  void Clear() { messages_.clear(); }

 private:
  static constexpr UINT_PTR kId = 0x7E57;
  static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR refData) {
    reinterpret_cast<MessageRecorder*>(refData)->messages_.push_back(message);
    return DefSubclassProc(window, message, wParam, lParam);
  }
  HWND window_;
  std::vector<UINT> messages_;
};
