#pragma once
// What the emergency window's list shows, read through the list view's own
// messages (so an owner-data list answers as it does for a paint).

#include <windows.h>

#include <string>
#include <vector>

class TListView;

// The list's wide text of a cell, as UTF-8.
std::string ItemText(TListView* list, int item, int column);
// The texts of one row, one per column.
std::vector<std::string> Row(TListView* list, int item);
int ItemCount(TListView* list);
// The item that shows process `pid`, or -1.
int ItemOfPid(TListView* list, DWORD pid);
// "/id;id;..." as QL hands it over.
std::string PidList(const std::vector<DWORD>& pids);
