#pragma once
// The typed entry of one process in the suspended-process table: the facts the
// table acts on and the figures its row is made from. The store keeps only the
// row's texts; everything the table decides comes from here.

#include <cstdint>
#include <optional>

#include "base/unique_handle.h"
#include "resume/suspended_record.h"

struct TSuspendedEntry {
  std::uint32_t processId = 0;
  // FILETIME value: the process was created before resume started (see OpenListedProcess).
  std::uint64_t creationTime = 0;
  // Opened once while loading; every action on the process goes through it.
  // Null when the process could not be opened: the row shows, nothing acts on it.
  TKernelHandle process;
  TProcessState state = StateSuspended;
  TProcessDetails details;
  // The process's share of all processors during QL's sample, in hundredths of
  // a percent (base/contract.h); none when no figure came.
  std::optional<int> share;
  // The row's image in the list's image list; -1 for none.
  int iconIndex = -1;
};
