#pragma once
// The order of the suspects, strongest first: the table's default order and the
// row it marks. Read from the typed facts, never from a row's text.

#include <vector>

#include "resume/process_facts.h"

// True when `a` is the stronger suspect: the larger share of the processors in
// QL's sample (a process without a figure below any with one), then the more
// CPU time (the whole order when no figures came).
bool IsStrongerSuspect(const TProcessFacts& a, const TProcessFacts& b);

// The indices of `facts` in suspect order; equals keep their given order.
std::vector<int> SuspectOrder(const std::vector<TProcessFacts>& facts);

// The one process worth marking: the first in suspect order when it carries a
// figure at all; -1 otherwise (a plain list marks nothing).
int MarkedSuspect(const std::vector<TProcessFacts>& facts);
