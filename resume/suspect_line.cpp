/*
 * Builds the text from up to three sentences, each about a process found by its own search, so one
 * process can be named more than once. The searches return an index into the facts, or -1 for
 * none, which SuspectLine checks before it uses the index.
 */
#include "resume/suspect_line.h"

#include "resume/row_text.h"
#include "resume/suspect_order.h"

namespace {

// Whole mebibytes, rounded to the nearest; a process that holds anything holds at least 1 MB.
std::uint64_t WholeMegabytes(std::uint64_t bytes) {
  // Adding half a mebibyte before the shift rounds to the nearest: 1,572,864 bytes (1.5 MiB) give
  // 2. 300,000 bytes give 0, which the next line raises to 1.
  const std::uint64_t megabytes = (bytes + (1u << 19)) >> 20;
  return megabytes == 0 ? 1 : megabytes;
}

std::string NameOf(const TProcessFacts& facts) { return ExtractFileName(facts.details.path); }

}  // namespace

int BusiestProcess(const std::vector<TProcessFacts>& facts) {
  int busiest = -1;
  for (int i = 0; i < static_cast<int>(facts.size()); ++i) {
    const auto& share = facts[static_cast<std::size_t>(i)].share;
    // `busiest` is only ever set to a process that has a share, so reading its share here is
    // valid. The strict comparison keeps the first of equals.
    if (share && (busiest < 0 || *share > *facts[static_cast<std::size_t>(busiest)].share)) busiest = i;
  }
  return busiest;
}

int LargestProcess(const std::vector<TProcessFacts>& facts) {
  int largest = -1;
  std::uint64_t most = 0;
  for (int i = 0; i < static_cast<int>(facts.size()); ++i) {
    const std::uint64_t bytes = facts[static_cast<std::size_t>(i)].details.privateBytes;
    if (bytes > most) {
      largest = i;
      most = bytes;
    }
  }
  return largest;
}

namespace {

// The strongest of the processes that were not responding; -1 when none was.
int FirstNotResponding(const std::vector<TProcessFacts>& facts) {
  // Suspect order puts those not responding first, so the loop either returns on its first pass or
  // finds none.
  const std::vector<int> order = SuspectOrder(facts);
  for (int index : order)
    if (WasNotResponding(facts[static_cast<std::size_t>(index)])) return index;
  return -1;
}

// Needs facts.window to be set, which a process from FirstNotResponding has. An untitled window
// reads "its window had not answered".
std::string NotRespondingSentence(const TProcessFacts& facts) {
  const std::string& title = facts.window->title;
  return NameOf(facts) + " was not responding: its window " + (title.empty() ? "" : "\"" + title + "\" ") +
         "had not answered for at least 5 seconds.";
}

bool IsMemoryWorthNaming(std::uint64_t bytes, std::uint64_t physicalMemory) {
  // Without the test for 0 the limit would be 0 and every process would pass. With 8 GiB
  // (8,589,934,592 bytes) the limit is 858,993,459 bytes.
  return physicalMemory != 0 && bytes >= physicalMemory * kMemorySuspectPercent / 100;
}

}  // namespace

std::string SuspectLine(const std::vector<TProcessFacts>& facts, std::uint64_t physicalMemory) {
  std::string line;
  const int hung = FirstNotResponding(facts);
  if (hung >= 0) line = NotRespondingSentence(facts[static_cast<std::size_t>(hung)]);
  const int busiest = BusiestProcess(facts);
  // Without any share the memory sentence is left out too.
  if (busiest < 0) return line;
  if (!line.empty()) line += ' ';
  const TProcessFacts& cpu = facts[static_cast<std::size_t>(busiest)];
  // A share that rounds to 0 % accuses nobody.
  if (WholePercent(*cpu.share) == 0)
    line += "No listed process was busy when Quellon stopped everything.";
  else
    line += NameOf(cpu) + " was using " + ShareText(cpu.share) +
            " of the processors when Quellon stopped everything.";
  const int largest = LargestProcess(facts);
  if (largest >= 0) {
    const TProcessFacts& memory = facts[static_cast<std::size_t>(largest)];
    if (IsMemoryWorthNaming(memory.details.privateBytes, physicalMemory))
      line += " Memory: " + NameOf(memory) + " holds " +
              GroupedDecimal(WholeMegabytes(memory.details.privateBytes)) + " MB.";
  }
  return line;
}
