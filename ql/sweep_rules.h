// The rule of the suspension sweep: which processes an activation leaves
// alone. The emergency is the user's own desktop: processes of other sessions
// (session 0's services, other signed-in users) are never touched. A name
// counts only for an image in the Windows system folder, so a copy of a system
// name elsewhere (a miner in AppData calling itself svchost.exe) is swept like
// any program.
#pragma once

#include <windows.h>

#include <cstddef>
#include <iterator>

namespace ql {

// What a name rule does for an image of that name in the system folder.
enum class NameRule {
  kSpared,             // never suspended
  kSparedOncePerSweep  // the first of a sweep is spared, every further one suspended
};

struct SweepNameRule {
  const wchar_t* name;  // the image name with A..Z lowered, matched as a whole
  NameRule rule;
};

// The one table of name rules; the sweep and its tests both read it.
inline constexpr SweepNameRule kSweepNameRules[] = {
    {L"csrss.exe", NameRule::kSpared},
    {L"dwm.exe", NameRule::kSpared},
    {L"lsass.exe", NameRule::kSpared},
    {L"lsm.exe", NameRule::kSpared},
    {L"smss.exe", NameRule::kSpared},
    {L"services.exe", NameRule::kSpared},
    {L"svchost.exe", NameRule::kSpared},
    {L"wininit.exe", NameRule::kSpared},
    {L"winlogon.exe", NameRule::kSpared},
    // Draws the text of every window from Windows 10 on.
    {L"fontdrvhost.exe", NameRule::kSpared},
    // The sign-in screen.
    {L"logonui.exe", NameRule::kSpared},
    // Ended or suspended, it leaves typing broken in the Start menu, Settings
    // and modern apps until the user signs out.
    {L"ctfmon.exe", NameRule::kSpared},
    // The user's own task manager may be what they reach for next.
    {L"taskmgr.exe", NameRule::kSparedOncePerSweep},
};
inline constexpr std::size_t kSweepNameRuleCount = std::size(kSweepNameRules);

// Where a process's image lies, as far as the name rules care.
enum class ImagePlace {
  kSystemFolder,  // right inside System32 (or SysWOW64)
  kElsewhere,
  kUnreadable  // the path could not be read: taken as the system folder
};

// Tells where a process's image lies. The sweep's own reads the image path
// (ql/image_place.h); tests give their own.
class ImagePlaceQuery {
 public:
  virtual ImagePlace PlaceOf(DWORD processId) = 0;

 protected:
  ~ImagePlaceQuery() = default;
};

// What the rule knows of QL itself.
struct SweepOwner {
  DWORD processId = 0;
  bool sessionKnown = false;
  DWORD sessionId = 0;
  // False before Vista: there the first user shares session 0 with the
  // services, and the sweep does not go by sessions.
  bool sessionsApart = true;
  // The resume QL started for this activation before the sweep (0: none yet).
  // QL holds its handle, so no other process can take the id meanwhile.
  DWORD resumeProcessId = 0;
};

// This process as the rule needs it: its id, its session (ProcessIdToSessionId)
// and whether the Windows it runs on keeps the user apart from the services.
SweepOwner CurrentSweepOwner();

// One process as the sweep meets it.
struct SweepCandidate {
  DWORD processId = 0;
  bool sessionKnown = false;
  DWORD sessionId = 0;
  const wchar_t* lowerName = L"";  // null-terminated, A..Z lowered
};

// The rule of one sweep with its state (which once-per-sweep names have been
// spared): a local object of the sweep. Allocates nothing.
class SweepRules {
 public:
  SweepRules(const SweepOwner& owner, ImagePlaceQuery& places) : owner_(owner), places_(places) {}
  SweepRules(const SweepRules&) = delete;
  SweepRules& operator=(const SweepRules&) = delete;

  // True when the sweep leaves the process alone: ids up to 4, QL itself and its resume, a
  // process of another session or of session 0 (or of one that cannot be
  // read) where sessions count, and an image in the system folder (or of an unreadable path) whose
  // name a rule spares. The image's place is asked only for a name of the table.
  bool Spares(const SweepCandidate& candidate);

 private:
  bool OutsideOwnSession(const SweepCandidate& candidate) const;

  SweepOwner owner_;
  ImagePlaceQuery& places_;
  bool sparedOnce_[kSweepNameRuleCount] = {};
};

}  // namespace ql
