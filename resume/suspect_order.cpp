/*
 * Ranks processes by one comparison whose later keys count only when the earlier ones tie.
 * SuspectOrder sorts indices and leaves the facts in place, so its results stay valid subscripts
 * into the caller's vector.
 */
#include "resume/suspect_order.h"

#include <algorithm>
#include <numeric>

bool WasNotResponding(const TProcessFacts& facts) { return facts.window && facts.window->notResponding; }

bool IsStrongerSuspect(const TProcessFacts& a, const TProcessFacts& b) {
  if (WasNotResponding(a) != WasNotResponding(b)) return WasNotResponding(a);
  // A missing share becomes -1, so a process measured at 0 still ranks above it.
  const int shareA = a.share.value_or(-1);
  const int shareB = b.share.value_or(-1);
  if (shareA != shareB) return shareA > shareB;
  // Must stay a strict comparison: the sort requires that equals are not stronger than each other.
  return CpuSeconds(a.details.kernelTime, a.details.userTime) >
         CpuSeconds(b.details.kernelTime, b.details.userTime);
}

std::vector<int> SuspectOrder(const std::vector<TProcessFacts>& facts) {
  std::vector<int> order(facts.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&facts](int a, int b) {
    return IsStrongerSuspect(facts[static_cast<std::size_t>(a)], facts[static_cast<std::size_t>(b)]);
  });
  return order;
}

int MarkedSuspect(const std::vector<TProcessFacts>& facts) {
  const std::vector<int> order = SuspectOrder(facts);
  if (order.empty()) return -1;
  const TProcessFacts& first = facts[static_cast<std::size_t>(order.front())];
  // Looking at the first is enough: if it has neither sign, no process behind it has one.
  return first.share || WasNotResponding(first) ? order.front() : -1;
}
