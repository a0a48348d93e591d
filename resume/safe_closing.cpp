#include "resume/safe_closing.h"

#include <algorithm>

#include "resume/process_system.h"
#include "resume/shell_policies.h"

void TSafeClosing::Begin(const std::vector<std::int32_t>& pids, TProcessSystem& system) {
  given_.assign(pids.begin(), pids.end());
  settled_.clear();
  settled_.reserve(pids.size());
  system_ = &system;
}

// Into the room taken at Begin: nothing here allocates once the window runs.
void TSafeClosing::Settle(std::uint32_t pid) {
  if (settled_.size() < settled_.capacity()) settled_.push_back(pid);
}

void TSafeClosing::RememberEnded(std::uint32_t pid) { Settle(pid); }

void TSafeClosing::RememberWoken(std::uint32_t pid) { Settle(pid); }

void TSafeClosing::Run() noexcept {
  // Waking comes first: it needs no registry, no window and no allocation.
  if (system_) {
    for (std::uint32_t pid : given_) {
      if (std::find(settled_.begin(), settled_.end(), pid) != settled_.end()) continue;
      const TListedProcess listed = OpenListedProcess(*system_, pid);
      if (listed.process) system_->Resume(listed.process.Get());
    }
  }
  try {
    RestoreShellPolicies();
  } catch (...) {
    // The registry helpers report by results; nothing is left to do here.
  }
  taskbar_.Show();
}
