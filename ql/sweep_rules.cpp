#include "ql/sweep_rules.h"

#include <cwchar>

namespace ql {

namespace {

// The entry of the table for this lowered name; kSweepNameRuleCount when none.
std::size_t RuleIndexOf(const wchar_t* lowerName) {
  for (std::size_t i = 0; i < kSweepNameRuleCount; ++i) {
    if (std::wcscmp(lowerName, kSweepNameRules[i].name) == 0) return i;
  }
  return kSweepNameRuleCount;
}

// Vista and later keep the services in session 0 and every user in a session
// of their own. GetVersion is enough for that: without a manifest it reports
// 6.2 on later Windows, still 6 or more.
bool SessionsApart() { return LOBYTE(LOWORD(::GetVersion())) >= 6; }

}  // namespace

SweepOwner CurrentSweepOwner() {
  SweepOwner owner;
  owner.processId = ::GetCurrentProcessId();
  owner.sessionsApart = SessionsApart();
  owner.sessionKnown = ::ProcessIdToSessionId(owner.processId, &owner.sessionId) != FALSE;
  return owner;
}

bool SweepRules::OutsideOwnSession(const SweepCandidate& candidate) const {
  if (!owner_.sessionsApart) return false;
  // Whose desktop froze is unknown, or whose the process is: leave it alone.
  if (!owner_.sessionKnown || !candidate.sessionKnown) return true;
  // Session 0 holds the services and no user's desktop.
  return candidate.sessionId == 0 || candidate.sessionId != owner_.sessionId;
}

bool SweepRules::Spares(const SweepCandidate& candidate) {
  if (candidate.processId <= 4) return true;
  if (candidate.processId == owner_.processId) return true;
  if (owner_.resumeProcessId != 0 && candidate.processId == owner_.resumeProcessId) return true;
  if (OutsideOwnSession(candidate)) return true;
  const std::size_t index = RuleIndexOf(candidate.lowerName);
  if (index == kSweepNameRuleCount) return false;
  // When in doubt, never freeze what may be part of Windows.
  if (places_.PlaceOf(candidate.processId) == ImagePlace::kElsewhere) return false;
  switch (kSweepNameRules[index].rule) {
    case NameRule::kSpared:
      return true;
    case NameRule::kSparedOncePerSweep:
      if (sparedOnce_[index]) return false;
      sparedOnce_[index] = true;
      return true;
  }
  return false;
}

}  // namespace ql
