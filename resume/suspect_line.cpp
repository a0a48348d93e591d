#include "resume/suspect_line.h"

#include "resume/row_text.h"

namespace {

// Whole mebibytes, rounded to the nearest; a process that holds anything holds at least 1 MB.
std::uint64_t WholeMegabytes(std::uint64_t bytes) {
  const std::uint64_t megabytes = (bytes + (1u << 19)) >> 20;
  return megabytes == 0 ? 1 : megabytes;
}

}  // namespace

int BusiestCandidate(const std::vector<TSuspectCandidate>& candidates) {
  int busiest = -1;
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
    const auto& share = candidates[static_cast<std::size_t>(i)].share;
    if (share && (busiest < 0 || *share > *candidates[static_cast<std::size_t>(busiest)].share)) busiest = i;
  }
  return busiest;
}

int LargestCandidate(const std::vector<TSuspectCandidate>& candidates) {
  int largest = -1;
  std::uint64_t most = 0;
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
    const auto& bytes = candidates[static_cast<std::size_t>(i)].privateBytes;
    if (bytes && *bytes > most) {
      largest = i;
      most = *bytes;
    }
  }
  return largest;
}

std::string SuspectLine(const std::vector<TSuspectCandidate>& candidates) {
  const int busiest = BusiestCandidate(candidates);
  if (busiest < 0) return {};
  const TSuspectCandidate& cpu = candidates[static_cast<std::size_t>(busiest)];
  std::string line;
  // A share that rounds to 0 % accuses nobody.
  if (ShareText(cpu.share) == "0 %")
    line = "No listed process was busy when Quellon stopped everything.";
  else
    line = cpu.name + " was using " + ShareText(cpu.share) + " of the processors when Quellon stopped everything.";
  const int largest = LargestCandidate(candidates);
  if (largest >= 0) {
    const TSuspectCandidate& memory = candidates[static_cast<std::size_t>(largest)];
    line += " Memory: " + memory.name + " holds " + GroupedDecimal(WholeMegabytes(*memory.privateBytes)) + " MB.";
  }
  return line;
}
