#pragma once
// Records, in order, what passes between an owner-data list view and its
// binding: the calls the list view receives that change what it shows (item
// count, scrolling, item states, redraws) and the notifications it sends its
// parent (item requests, cache hints, item changes, column clicks). Each entry
// is a short text ("count 3", "paint", "dispinfo 0.1"), so a test compares a
// whole sequence with an expected table and a failure shows both.

#include <windows.h>

// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <string>
#include <vector>

class MessageSequence {
 public:
  // Watches `list` and, for its notifications, its parent window.
  explicit MessageSequence(HWND list) : list_(list), parent_(GetParent(list)) {
    SetWindowSubclass(list_, &FromList, kId, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(parent_, &ToParent, kId, reinterpret_cast<DWORD_PTR>(this));
  }
  ~MessageSequence() {
    RemoveWindowSubclass(parent_, &ToParent, kId);
    RemoveWindowSubclass(list_, &FromList, kId);
  }
  MessageSequence(const MessageSequence&) = delete;
  MessageSequence& operator=(const MessageSequence&) = delete;

  const std::vector<std::string>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  static constexpr UINT_PTR kId = 0x5E0;

  static std::string Item(int item) { return item < 0 ? "all" : std::to_string(item); }

  // The list's own messages that matter to the binding; queries are left out.
  void RecordCall(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case LVM_SETITEMCOUNT:
        entries_.push_back("count " + std::to_string(wParam));
        break;
      case LVM_SCROLL:
        entries_.push_back("scroll " + std::to_string(static_cast<int>(wParam)) + "," +
                           std::to_string(static_cast<int>(lParam)));
        break;
      case LVM_ENSUREVISIBLE:
        entries_.push_back("ensure-visible " + Item(static_cast<int>(wParam)));
        break;
      case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        entries_.push_back("state " + Item(static_cast<int>(wParam)) + " " + std::to_string(item->state) + "/" +
                           std::to_string(item->stateMask));
        break;
      }
      case LVM_SETSELECTIONMARK:
        entries_.push_back("selection-mark " + Item(static_cast<int>(lParam)));
        break;
      case LVM_REDRAWITEMS:
        entries_.push_back("redraw " + std::to_string(wParam) + "-" + std::to_string(lParam));
        break;
      case LVM_UPDATE:
        entries_.push_back("update " + Item(static_cast<int>(wParam)));
        break;
      case LVM_DELETEALLITEMS:
        entries_.push_back("delete-all");
        break;
      case WM_SETREDRAW:
        entries_.push_back(wParam ? "redraw-on" : "redraw-off");
        break;
      case WM_PAINT:
        entries_.push_back("paint");
        break;
      default:
        break;
    }
  }

  void RecordNotification(const NMHDR& header) {
    switch (header.code) {
      case LVN_GETDISPINFOW: {
        const auto& info = reinterpret_cast<const NMLVDISPINFOW&>(header);
        entries_.push_back("dispinfo " + Item(info.item.iItem) + "." + std::to_string(info.item.iSubItem));
        break;
      }
      case LVN_ODCACHEHINT: {
        const auto& hint = reinterpret_cast<const NMLVCACHEHINT&>(header);
        entries_.push_back("cache-hint " + std::to_string(hint.iFrom) + "-" + std::to_string(hint.iTo));
        break;
      }
      case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        entries_.push_back("changed " + Item(change.iItem));
        break;
      }
      case LVN_ODSTATECHANGED: {
        const auto& change = reinterpret_cast<const NMLVODSTATECHANGE&>(header);
        entries_.push_back("state-changed " + std::to_string(change.iFrom) + "-" + std::to_string(change.iTo));
        break;
      }
      case LVN_COLUMNCLICK:
        entries_.push_back("column-click " +
                           std::to_string(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem));
        break;
      default:
        break;
    }
  }

  static LRESULT CALLBACK FromList(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR self) {
    reinterpret_cast<MessageSequence*>(self)->RecordCall(message, wParam, lParam);
    return DefSubclassProc(window, message, wParam, lParam);
  }
  static LRESULT CALLBACK ToParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR self) {
    auto* sequence = reinterpret_cast<MessageSequence*>(self);
    if (message == WM_NOTIFY) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == sequence->list_) sequence->RecordNotification(*header);
    }
    return DefSubclassProc(window, message, wParam, lParam);
  }

  HWND list_;
  HWND parent_;
  std::vector<std::string> entries_;
};
