#include "resume/safe_closing.h"

#include <algorithm>

#include "resume/process_actions.h"
#include "resume/shell_policies.h"

void TSafeClosing::Begin(const std::vector<std::int32_t>& pids) {
  given_.assign(pids.begin(), pids.end());
  ended_.clear();
  ended_.reserve(pids.size());
  hiddenTaskbar_ = nullptr;
}

void TSafeClosing::RememberEnded(std::uint32_t pid) {
  if (ended_.size() < ended_.capacity()) ended_.push_back(pid);
}

void TSafeClosing::RememberHiddenTaskbar(HWND taskbar) { hiddenTaskbar_ = taskbar; }

void TSafeClosing::Run() noexcept {
  // Waking comes first: it needs no registry, no window and no allocation.
  for (std::uint32_t pid : given_)
    if (std::find(ended_.begin(), ended_.end(), pid) == ended_.end()) ResumeListed(pid);
  try {
    RestoreShellPolicies();
  } catch (...) {
    // The registry helpers report by results; nothing is left to do here.
  }
  if (hiddenTaskbar_) ShowWindowAsync(hiddenTaskbar_, SW_SHOWNA);
  hiddenTaskbar_ = nullptr;
}
