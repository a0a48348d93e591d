/*
 * Reduces a list of seen windows to one entry per process. Sorting puts each process's windows
 * side by side, one pass picks the best of each group, and the result comes out in the id order
 * that the lookup's binary search relies on.
 */
#include "ql/window_choice.h"

#include <algorithm>
#include <cwchar>

namespace ql {

namespace {

// A window that could name its process: unowned, or in front.
bool CanName(const SeenWindow& window) { return !window.owned || window.foreground; }

// True when `a` names the process before `b` (both can name it).
bool NamesBefore(const SeenWindow& a, const SeenWindow& b) {
  // The first difference decides: a hung, untitled window beats a responding foreground one, and
  // area counts only when all earlier tests tie.
  if (a.hung != b.hung) return a.hung;
  if (a.foreground != b.foreground) return a.foreground;
  const bool titledA = a.titleLength != 0;
  const bool titledB = b.titleLength != 0;
  if (titledA != titledB) return titledA;
  if (a.area != b.area) return a.area > b.area;
  return a.order < b.order;
}

}  // namespace

bool ChooseProcessWindows(SeenWindow* seen, std::size_t count, HeapArray<ProcessWindow>& chosen) {
  std::sort(seen, seen + count, [](const SeenWindow& a, const SeenWindow& b) {
    return a.processId != b.processId ? a.processId < b.processId : a.order < b.order;
  });
  for (std::size_t first = 0; first < count;) {
    std::size_t end = first;
    const SeenWindow* best = nullptr;
    unsigned candidates = 0;
    for (; end < count && seen[end].processId == seen[first].processId; ++end) {
      if (!CanName(seen[end])) continue;
      ++candidates;
      if (!best || NamesBefore(seen[end], *best)) best = &seen[end];
    }
    first = end;
    // A process with only owned background windows gets no entry.
    if (!best) continue;
    ProcessWindow window;
    window.processId = best->processId;
    window.notResponding = best->hung;
    // Counts the other candidates, so three windows of which one is an owned background dialog
    // give 1.
    window.moreWindows = candidates - 1;
    window.titleLength = best->titleLength;
    std::wmemcpy(window.title, best->title, best->titleLength);
    window.title[best->titleLength] = L'\0';
    // Capacity grows 0, 16, 48, 112.
    if (chosen.Size() == chosen.Capacity() && !chosen.Reserve(chosen.Capacity() * 2 + 16)) return false;
    chosen.Push(window);
  }
  return true;
}

const ProcessWindow* FindProcessWindow(const HeapArray<ProcessWindow>& chosen, DWORD processId) {
  const ProcessWindow* found =
      std::lower_bound(chosen.begin(), chosen.end(), processId,
                       [](const ProcessWindow& window, DWORD id) { return window.processId < id; });
  // The search yields the first id not below the one asked for: among 4, 12 and 20, asking for 10
  // finds 12, which is rejected here.
  return found != chosen.end() && found->processId == processId ? found : nullptr;
}

}  // namespace ql
