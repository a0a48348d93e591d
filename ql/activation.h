// The suspension sweep of an activation: the exclusion rule, and every process
// it suspends kept by handle and listed for resume.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ql/command_line.h"
#include "ql/cpu_sample.h"
#include "ql/sweep_rules.h"
#include "ql/swept_processes.h"

namespace ql {

// Opens the process, suspends it, lists it on the command line (with its share
// of the processors, unless kNoShare) and keeps its handle; false when any step
// fails. Room on the line and for the handle is made first: a process that
// could not be listed and kept is never suspended. With the creation time a
// reading gave (not 0), a process whose creation time reads otherwise got the
// id after the reading and is left alone; where no query right is granted the
// id is taken as the reading had it.
// `window` (may be null) goes with the item, as the command line has room.
bool SuspendAndList(DWORD processId, ActivationCommandLine& commandLine, SweptProcesses& swept,
                    int share = kNoShare, std::uint64_t creationTime = 0,
                    const ProcessWindow* window = nullptr);

// The rules over the sample's second reading, whose entries carry their
// sessions: suspends with SuspendAndList every process they do not spare, each
// listed with its share of the processors during the sample and its window.
void SweepSampled(const CpuSample& sample, SweepRules& rules, ActivationCommandLine& commandLine,
                  SweptProcesses& swept);

// The same rules over a tool help snapshot, listing no shares, each session
// read with ProcessIdToSessionId; nothing when no snapshot can be taken.
void SweepSnapshot(SweepRules& rules, ActivationCommandLine& commandLine, SweptProcesses& swept);

// The sweep of the hotkey: takes a CpuSample (kCpuSampleMs) and sweeps it with
// SweepSampled under the rules of this process (CurrentSweepOwner,
// SystemFolderPlaces), sparing the resume already started for this activation
// (resumeProcessId, 0 for none); when the sample fails, SweepSnapshot sweeps
// all the same.
void SuspendSweep(ActivationCommandLine& commandLine, SweptProcesses& swept, DWORD resumeProcessId = 0);

}  // namespace ql
