#pragma once
// The order of the suspects, strongest first: the table's default order and the
// row it marks. Read from the typed facts, never from a row's text.

#include <vector>

#include "resume/process_facts.h"

// True when `a` is the stronger suspect: a process whose window was not
// responding at the hotkey before any other, then the larger share of the
// processors in QL's sample (a process without a figure below any with one),
// then the more CPU time (the whole order among equals when no figures came).
bool IsStrongerSuspect(const TProcessFacts& a, const TProcessFacts& b);

// The indices of `facts` in suspect order; equals keep their given order.
std::vector<int> SuspectOrder(const std::vector<TProcessFacts>& facts);

// The one process worth marking: the first in suspect order when it carries a
// figure at all or was not responding; -1 otherwise (a plain list marks nothing).
int MarkedSuspect(const std::vector<TProcessFacts>& facts);

// True when QL saw the process's window not responding.
bool WasNotResponding(const TProcessFacts& facts);
