/*
 * Gathers the visible top-level windows and has ChooseProcessWindows pick from them.
 * ReadDesktopWindows passes an Enumeration through EnumWindows to SeeWindow, which adds one entry
 * per window worth keeping. SeeWindow returns TRUE to skip a window and go on; FALSE ends the walk
 * and is kept for running out of memory.
 */
#include "ql/desktop_windows.h"

#include <windows.h>

#include "ql/window_choice.h"

namespace ql {

namespace {

struct Enumeration {
  HeapArray<SeenWindow> seen;
  HWND foreground = nullptr;
  bool complete = true;
};

BOOL CALLBACK SeeWindow(HWND window, LPARAM context) {
  auto& enumeration = *reinterpret_cast<Enumeration*>(context);
  if (!::IsWindowVisible(window)) return TRUE;
  SeenWindow seen;
  if (::GetWindowThreadProcessId(window, &seen.processId) == 0) return TRUE;
  seen.foreground = window == enumeration.foreground;
  seen.owned = ::GetWindow(window, GW_OWNER) != nullptr;
  RECT rect = {};
  // Only a rectangle with positive sides gets here, so the casts to unsigned cannot turn a
  // negative side into a huge one; the wide type keeps the product from overflowing.
  if (::GetWindowRect(window, &rect) && rect.right > rect.left && rect.bottom > rect.top)
    seen.area = static_cast<unsigned long long>(rect.right - rect.left) *
                static_cast<unsigned long long>(rect.bottom - rect.top);
  // A window of no size shows nothing the user could know it by.
  if (seen.area == 0 && !seen.foreground) return TRUE;
  seen.hung = ::IsHungAppWindow(window) != FALSE;
  // The size passed counts the terminator, so at most kTitleChars characters of title come back.
  const int length = ::InternalGetWindowText(window, seen.title, static_cast<int>(kTitleChars + 1));
  seen.titleLength = length > 0 ? static_cast<std::size_t>(length) : 0;
  if (seen.titleLength > kTitleChars) seen.titleLength = kTitleChars;
  // Not a half character at the cut.
  if (seen.titleLength != 0 && seen.title[seen.titleLength - 1] >= 0xD800 &&
      seen.title[seen.titleLength - 1] <= 0xDBFF)
    --seen.titleLength;
  seen.title[seen.titleLength] = L'\0';
  // The index the entry is about to get: windows skipped above leave no gaps.
  seen.order = enumeration.seen.Size();
  HeapArray<SeenWindow>& all = enumeration.seen;
  // Doubling relies on the caller having reserved room first, as twice 0 would stay 0. From 256
  // entries it goes to 512, and the Push below then has room.
  if (all.Size() == all.Capacity() && !all.Reserve(all.Capacity() * 2)) {
    enumeration.complete = false;
    return FALSE;
  }
  all.Push(seen);
  return TRUE;
}

}  // namespace

bool ReadDesktopWindows(HeapArray<ProcessWindow>& chosen) {
  chosen = HeapArray<ProcessWindow>();
  Enumeration enumeration;
  if (!enumeration.seen.Reserve(256)) return false;
  // Read once before the walk, so every window is compared with the same foreground window.
  enumeration.foreground = ::GetForegroundWindow();
  const bool enumerated = ::EnumWindows(SeeWindow, reinterpret_cast<LPARAM>(&enumeration)) != FALSE;
  // Runs even after a walk that broke off, so the windows seen until then still get chosen from.
  const bool chose = ChooseProcessWindows(enumeration.seen.Data(), enumeration.seen.Size(), chosen);
  return enumerated && enumeration.complete && chose;
}

}  // namespace ql
