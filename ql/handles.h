// QL's names for the shared move-only handle owners and the DC guard, so every
// handle QL holds is closed once on every path.
#pragma once

#include "base/dc_guards.h"
#include "base/unique_handle.h"

namespace ql {

// Kernel handles whose failure value is null (processes, threads, mutexes).
using UniqueHandle = TKernelHandle;
// Tool-help snapshots, whose failure value is INVALID_HANDLE_VALUE.
using UniqueSnapshot = TSnapshotHandle;
using UniqueKey = TRegKey;
using UniqueDesktop = TDesktopHandle;
using UniqueGdiObject = TGdiObject<HGDIOBJ>;
using UniqueMemoryDc = TMemoryDc;
using UniqueModule = TModule;
using SelectedObject = TSelectedObject;

}  // namespace ql
