/*
 * Keeps track of which given processes were ended or woken, and at the end wakes the rest,
 * restores the shell policies and shows the taskbar. Begin has to come first: without it there is
 * no system to open processes through, and Run wakes nothing.
 */
#include "resume/safe_closing.h"

#include <algorithm>

#include "resume/process_system.h"
#include "resume/shell_policies.h"

namespace {

bool Holds(const std::vector<std::uint32_t>& pids, std::uint32_t pid) {
  return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

void Note(std::vector<std::uint32_t>& pids, std::uint32_t pid) {
  // The capacity check keeps push_back from allocating, and so from throwing inside Run.
  if (!Holds(pids, pid) && pids.size() < pids.capacity()) pids.push_back(pid);
}

}  // namespace

void TSafeClosing::Begin(const std::vector<std::int32_t>& pids, TProcessSystem& system) {
  given_.assign(pids.begin(), pids.end());
  ended_.clear();
  ended_.reserve(pids.size());
  woken_.clear();
  woken_.reserve(pids.size());
  system_ = &system;
}

void TSafeClosing::RememberEnded(std::uint32_t pid) { Note(ended_, pid); }

void TSafeClosing::RememberWoken(std::uint32_t pid) { Note(woken_, pid); }

bool TSafeClosing::Woken(std::uint32_t pid) const { return Holds(woken_, pid); }

void TSafeClosing::Run() noexcept {
  // Waking comes first: it needs no registry, no window and no allocation.
  if (system_) {
    for (std::uint32_t pid : given_) {
      if (Holds(ended_, pid) || Woken(pid)) continue;
      const TListedProcess listed = OpenListedProcess(*system_, pid);
      if (listed.process && system_->Resume(listed.process.Get())) Note(woken_, pid);
    }
  }
  // An exception leaving this noexcept function would end the program before the taskbar is shown.
  try {
    RestoreShellPolicies();
  } catch (...) {
    // The registry helpers report by results; nothing is left to do here.
  }
  taskbar_.Show();
}
