#include "resume/safe_closing.h"

#include <algorithm>

#include "resume/process_system.h"
#include "resume/shell_policies.h"

void TSafeClosing::Begin(const std::vector<std::int32_t>& pids, TProcessSystem& system) {
  given_.assign(pids.begin(), pids.end());
  ended_.clear();
  ended_.reserve(pids.size());
  system_ = &system;
}

void TSafeClosing::RememberEnded(std::uint32_t pid) {
  if (ended_.size() < ended_.capacity()) ended_.push_back(pid);
}

void TSafeClosing::Run() noexcept {
  // Waking comes first: it needs no registry, no window and no allocation.
  if (system_) {
    for (std::uint32_t pid : given_) {
      if (std::find(ended_.begin(), ended_.end(), pid) != ended_.end()) continue;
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
