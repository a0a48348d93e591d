#pragma once
// The test program stands in for resume, and its victims start after it. The
// real process system is told when resume started: at the end of time (every
// victim counts as a process QL could have listed), or now (the victims started
// before the call count, later ones do not).

void EveryProcessCountsAsListed();
void ResumeStartsNow();
