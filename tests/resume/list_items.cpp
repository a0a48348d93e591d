/*
 * Sends the list control its own messages to read cells as text, and builds whole rows and the
 * search for a process id on that one cell read. PidList goes the other way and writes the text
 * that the tests have parsed into a window's input.
 */
#include "list_items.h"

// commctrl.h needs windows.h first.
#include <commctrl.h>

#include "base/utf8_text.h"
#include "columns.h"
#include "ui/controls/list_view.h"

std::string ItemText(TListView* list, int item, int column) {
  wchar_t text[1024] = {};
  LVITEMW lvi{};
  lvi.iSubItem = column;
  lvi.pszText = text;
  lvi.cchTextMax = static_cast<int>(std::size(text));
  SendMessageW(list->Handle(), LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&lvi));
  return NarrowToUtf8(text);
}

std::vector<std::string> Row(TListView* list, int item) {
  std::vector<std::string> row;
  for (int column = 0; column < SuspendedColumnCount(); ++column) row.push_back(ItemText(list, item, column));
  return row;
}

int ItemCount(TListView* list) {
  return static_cast<int>(SendMessageA(list->Handle(), LVM_GETITEMCOUNT, 0, 0));
}

int ItemOfPid(TListView* list, DWORD pid) {
  for (int i = 0; i < ItemCount(list); ++i)
    if (ItemText(list, i, FieldPid) == std::to_string(pid)) return i;
  return -1;
}

std::string PidList(const std::vector<DWORD>& pids) {
  std::string list = "/";
  // The separator goes before each id but the first: {12, 34} gives "/12;34", and no ids give "/"
  // alone.
  for (size_t i = 0; i < pids.size(); ++i) list += (i ? ";" : "") + std::to_string(pids[i]);
  return list;
}
