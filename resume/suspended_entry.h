#pragma once
// The typed entry of one process in the suspended-process table: its measured
// facts, the handle every action goes through and the image its row shows. The
// store keeps only the row's texts; everything the table decides comes from here.

#include "base/unique_handle.h"
#include "resume/process_facts.h"

struct TSuspendedEntry {
  TProcessFacts facts;
  // Opened once while loading; every action on the process goes through it.
  // Null when the process could not be opened: the row shows, nothing acts on it.
  TKernelHandle process;
  // The row's image in the list's image list; -1 for none.
  int iconIndex = -1;
  // The version strings and the icon are in (they come after the rows).
  bool detailsRead = false;
  // The place in the suspects' order the record was made with (0: the strongest).
  int suspectRank = 0;
};
