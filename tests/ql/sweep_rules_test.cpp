// The sweep's rule: sessions, the name table and where an image lies. The
// rule's tables run over made-up processes (the session of QL, the image
// places and the processes are the seams: Wine has one session); where an
// image lies, and the sweep over a real reading, run against Wine's processes.
#include <gtest/gtest.h>
#include <windows.h>
// tlhelp32.h builds on windows.h.
#include <tlhelp32.h>

#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "base/ascii_text.h"
#include "base/process_reading.h"
#include "ql/activation.h"
#include "ql/image_place.h"
#include "ql/native_calls.h"
#include "ql/sweep_rules.h"
#include "victims.h"

namespace {

using ql::ImagePlace;
using ql::NameRule;

// Places by process id; a process it does not know is an unreadable one.
class FakePlaces final : public ql::ImagePlaceQuery {
 public:
  std::map<DWORD, ImagePlace> places;
  std::vector<DWORD> asked;
  ImagePlace PlaceOf(DWORD processId) override {
    asked.push_back(processId);
    auto found = places.find(processId);
    return found == places.end() ? ImagePlace::kUnreadable : found->second;
  }
};

constexpr DWORD kOwnId = 1000;
constexpr DWORD kOwnSession = 1;

ql::SweepOwner Owner(bool sessionsApart = true, bool sessionKnown = true, DWORD session = kOwnSession) {
  ql::SweepOwner owner;
  owner.processId = kOwnId;
  owner.sessionKnown = sessionKnown;
  owner.sessionId = session;
  owner.sessionsApart = sessionsApart;
  return owner;
}

// One process of a sweep, met in table order (the once-per-sweep names keep
// state across rows).
struct Row {
  DWORD id;
  int session;  // -1: its session cannot be read
  std::wstring lowerName;
  ImagePlace place;
  bool spared;
};

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::wstring TestFolderW() {
  const std::string folder = TestFolder();
  return std::wstring(folder.begin(), folder.end());
}

// Runs the rows through one SweepRules; each failure names its row.
void ExpectSweep(const ql::SweepOwner& owner, const std::vector<Row>& rows) {
  FakePlaces places;
  for (const Row& row : rows) places.places[row.id] = row.place;
  ql::SweepRules rules(owner, places);
  for (const Row& row : rows) {
    ql::SweepCandidate candidate;
    candidate.processId = row.id;
    candidate.sessionKnown = row.session >= 0;
    candidate.sessionId = row.session >= 0 ? static_cast<DWORD>(row.session) : 0;
    candidate.lowerName = row.lowerName.c_str();
    EXPECT_EQ(rules.Spares(candidate), row.spared)
        << "id " << row.id << " session " << row.session << " " << Narrow(row.lowerName) << " place "
        << static_cast<int>(row.place);
  }
}

std::vector<std::wstring> NamesWith(NameRule rule) {
  std::vector<std::wstring> names;
  for (const ql::SweepNameRule& entry : ql::kSweepNameRules) {
    if (entry.rule == rule) names.push_back(entry.name);
  }
  return names;
}

// The sweep lowers image names with the shared ASCII fold.
TEST(SweepNameLowering, LowersOnlyTheCapitalsAToZ) {
  wchar_t name[] = L"CSRSS.EXE \u00C4Z@[`{";
  LowerAsciiInPlace(name);
  EXPECT_STREQ(name, L"csrss.exe \u00C4z@[`{");
}

TEST(SweepNameRules, TheTableHoldsEachNameOnceLoweredWithTheNewSystemNames) {
  std::map<std::wstring, NameRule> seen;
  for (const ql::SweepNameRule& entry : ql::kSweepNameRules) {
    std::wstring lowered = entry.name;
    for (wchar_t& c : lowered) c = AsciiLowerChar(c);
    EXPECT_EQ(lowered, entry.name);
    EXPECT_TRUE(seen.emplace(entry.name, entry.rule).second) << Narrow(entry.name);
  }
  for (const wchar_t* name : {L"fontdrvhost.exe", L"logonui.exe", L"ctfmon.exe", L"svchost.exe"}) {
    ASSERT_TRUE(seen.count(name)) << Narrow(name);
    EXPECT_EQ(seen[name], NameRule::kSpared) << Narrow(name);
  }
  EXPECT_EQ(seen[L"taskmgr.exe"], NameRule::kSparedOncePerSweep);
}

// The resume started before the sweep is QL's own, of any name; without one
// (id 0) no process is spared for it.
TEST(SweepRules, SparesTheResumeStartedForTheActivation) {
  ql::SweepOwner owner = Owner();
  owner.resumeProcessId = 2000;
  ExpectSweep(owner, {
                         {2000, kOwnSession, L"resume.exe", ImagePlace::kElsewhere, true},
                         {2001, kOwnSession, L"resume.exe", ImagePlace::kElsewhere, false},
                     });
  ExpectSweep(Owner(), {
                           {2000, kOwnSession, L"resume.exe", ImagePlace::kElsewhere, false},
                       });
}

TEST(SweepRules, TakesOnlyTheOwnSession) {
  ExpectSweep(Owner(), {
                           {0, 0, L"[system process]", ImagePlace::kElsewhere, true},
                           {4, 0, L"system", ImagePlace::kElsewhere, true},
                           {kOwnId, kOwnSession, L"ql.exe", ImagePlace::kElsewhere, true},
                           // Session 0's services, whatever their names.
                           {300, 0, L"audiodg.exe", ImagePlace::kElsewhere, true},
                           {301, 0, L"wudfhost.exe", ImagePlace::kSystemFolder, true},
                           {302, 0, L"avagent.exe", ImagePlace::kElsewhere, true},
                           // Another signed-in user's programs, their own QL among them.
                           {303, 2, L"explorer.exe", ImagePlace::kElsewhere, true},
                           {304, 2, L"ql.exe", ImagePlace::kElsewhere, true},
                           // Whose it is cannot be told: left alone.
                           {305, -1, L"notepad.exe", ImagePlace::kElsewhere, true},
                           // The user's own.
                           {306, kOwnSession, L"notepad.exe", ImagePlace::kElsewhere, false},
                           {307, kOwnSession, L"explorer.exe", ImagePlace::kSystemFolder, false},
                           {5, kOwnSession, L"notepad.exe", ImagePlace::kElsewhere, false},
                       });
}

// Every spared name of the table: spared from the system folder or when its
// path cannot be read, swept as a copy anywhere else.
TEST(SweepRules, ASparedNameCountsOnlyInTheSystemFolder) {
  std::vector<Row> rows;
  DWORD id = 400;
  for (const std::wstring& name : NamesWith(NameRule::kSpared)) {
    rows.push_back({id++, kOwnSession, name, ImagePlace::kSystemFolder, true});
    rows.push_back({id++, kOwnSession, name, ImagePlace::kUnreadable, true});
    rows.push_back({id++, kOwnSession, name, ImagePlace::kElsewhere, false});
  }
  ASSERT_GE(rows.size(), 3u * 12);
  // The name as a whole and exactly: the caller lowers, nothing else is folded.
  for (const std::wstring& name :
       {std::wstring(L"csrss.exe.old"), std::wstring(L"xsvchost.exe"), std::wstring(L"csrss"),
        std::wstring(L"CSRSS.EXE"), std::wstring(L"ctfmon.exe "), std::wstring(L"")}) {
    rows.push_back({id++, kOwnSession, name, ImagePlace::kSystemFolder, false});
  }
  ExpectSweep(Owner(), rows);
}

TEST(SweepRules, SparesTheFirstTaskManagerOfTheSystemFolderOnce) {
  const std::vector<std::wstring> once = NamesWith(NameRule::kSparedOncePerSweep);
  ASSERT_EQ(once.size(), 1u);
  const std::wstring& taskmgr = once[0];
  ExpectSweep(Owner(), {
                           // A copy elsewhere does not use up the one spared.
                           {500, kOwnSession, taskmgr, ImagePlace::kElsewhere, false},
                           // Another session's is not this sweep's.
                           {501, 2, taskmgr, ImagePlace::kSystemFolder, true},
                           {502, kOwnSession, taskmgr, ImagePlace::kSystemFolder, true},
                           {503, kOwnSession, taskmgr, ImagePlace::kSystemFolder, false},
                           {504, kOwnSession, taskmgr, ImagePlace::kUnreadable, false},
                           // Ids up to 4 are spared before any name is looked at.
                           {3, kOwnSession, taskmgr, ImagePlace::kSystemFolder, true},
                       });
  // An unreadable one is taken as the system folder's, and a new sweep starts afresh.
  ExpectSweep(Owner(), {
                           {510, kOwnSession, taskmgr, ImagePlace::kUnreadable, true},
                           {511, kOwnSession, taskmgr, ImagePlace::kSystemFolder, false},
                       });
}

// On XP the user shares session 0 with the services: sessions do not count,
// the names still do.
TEST(SweepRules, BeforeVistaSweepsEverySessionAsBefore) {
  ExpectSweep(Owner(false, true, 0), {
                                         {kOwnId, 0, L"ql.exe", ImagePlace::kElsewhere, true},
                                         {600, 0, L"notepad.exe", ImagePlace::kElsewhere, false},
                                         {601, 1, L"notepad.exe", ImagePlace::kElsewhere, false},
                                         {602, -1, L"notepad.exe", ImagePlace::kElsewhere, false},
                                         {603, 0, L"svchost.exe", ImagePlace::kSystemFolder, true},
                                         {604, 0, L"svchost.exe", ImagePlace::kElsewhere, false},
                                     });
}

// Without QL's own session nobody's processes can be told to be the user's;
// and session 0 is the services' even for a QL that runs there itself.
TEST(SweepRules, AnUnreadableOwnSessionOrSessionZeroSparesEverything) {
  for (const ql::SweepOwner& owner : {Owner(true, false), Owner(true, true, 0)}) {
    ExpectSweep(owner, {
                           {700, kOwnSession, L"notepad.exe", ImagePlace::kElsewhere, true},
                           {701, 0, L"notepad.exe", ImagePlace::kElsewhere, true},
                       });
  }
}

// The path is asked only for a name of the table, and only in the own session:
// the sweep opens no other process for it.
TEST(SweepRules, AsksThePlaceOnlyForATableNameOfTheOwnSession) {
  FakePlaces places;
  ql::SweepRules rules(Owner(), places);
  const struct {
    DWORD id;
    DWORD session;
    const wchar_t* name;
  } met[] = {
      {800, kOwnSession, L"notepad.exe"}, {801, 0, L"svchost.exe"}, {802, kOwnSession, L"svchost.exe"}};
  for (const auto& m : met) {
    ql::SweepCandidate candidate;
    candidate.processId = m.id;
    candidate.sessionKnown = true;
    candidate.sessionId = m.session;
    candidate.lowerName = m.name;
    rules.Spares(candidate);
  }
  EXPECT_EQ(places.asked, std::vector<DWORD>{802});
}

TEST(ImagePlace, AFileRightInsideTheFolder) {
  const wchar_t* system = L"C:\\Windows\\system32";
  const struct {
    const wchar_t* path;
    const wchar_t* folder;
    bool inside;
  } cases[] = {
      {L"C:\\Windows\\System32\\svchost.exe", system, true},
      {L"c:\\windows\\SYSTEM32\\svchost.exe", system, true},
      {L"C:\\Windows\\System32\\svchost.exe", L"C:\\Windows\\system32\\", true},
      {L"C:\\Windows\\SysWOW64\\ctfmon.exe", L"C:\\Windows\\SysWOW64", true},
      {L"\\Device\\HarddiskVolume2\\WINDOWS\\system32\\csrss.exe",
       L"\\Device\\HarddiskVolume2\\Windows\\System32", true},
      {L"C:\\Windows\\System32\\drivers\\svchost.exe", system, false},
      {L"C:\\Windows\\System32x\\svchost.exe", system, false},
      {L"C:\\Windows\\System3\\svchost.exe", system, false},
      {L"C:\\Windows\\System32\\", system, false},
      {L"C:\\Windows\\System32", system, false},
      {L"C:\\Users\\me\\AppData\\Roaming\\svchost.exe", system, false},
      {L"D:\\Windows\\System32\\svchost.exe", system, false},
      {L"\\Device\\HarddiskVolume3\\Windows\\System32\\csrss.exe",
       L"\\Device\\HarddiskVolume2\\Windows\\System32", false},
      {L"C:\\Windows\\Syst\u00C9m32\\svchost.exe", L"C:\\Windows\\Syst\u00E9m32", false},
      {L"svchost.exe", system, false},
      {L"C:\\Windows\\System32\\svchost.exe", L"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ql::IsFileRightInside(c.path, std::wcslen(c.path), c.folder, std::wcslen(c.folder)), c.inside)
        << Narrow(c.path) << " in " << Narrow(c.folder);
  }
}

DWORD WINAPI FakeDosDevice(LPCWSTR drive, LPWSTR target, DWORD max) {
  // "C:" is a volume; "L:" answers with a device too long for any buffer; others are unknown.
  if (std::wcscmp(drive, L"C:") == 0) {
    const wchar_t answer[] = L"\\Device\\HarddiskVolume2\0\0";
    if (max < 26) return 0;
    std::memcpy(target, answer, sizeof answer);
    return 26;
  }
  if (std::wcscmp(drive, L"L:") == 0) {
    std::wmemset(target, L'x', max);
    return max;
  }
  return 0;
}

TEST(ImagePlace, TheDeviceFormOfADrivePath) {
  wchar_t out[64];
  std::wmemset(out, L'#', 64);
  const std::size_t length = ql::DeviceFormOf(L"C:\\Windows\\system32", out, 64, FakeDosDevice);
  EXPECT_STREQ(out, L"\\Device\\HarddiskVolume2\\Windows\\system32");
  EXPECT_EQ(length, std::wcslen(out));
  // Untouched when it cannot be made.
  std::wmemset(out, L'#', 64);
  EXPECT_EQ(ql::DeviceFormOf(L"E:\\Windows", out, 64, FakeDosDevice), 0u);
  EXPECT_EQ(ql::DeviceFormOf(L"\\\\server\\share", out, 64, FakeDosDevice), 0u);
  EXPECT_EQ(ql::DeviceFormOf(L"L:\\Windows", out, 64, FakeDosDevice), 0u);
  EXPECT_EQ(ql::DeviceFormOf(L"C:\\Windows\\system32", out, 30, FakeDosDevice), 0u);
  EXPECT_EQ(out[0], L'#');
}

// Wine's own services.exe, as a Wine program sees it: in the system folder.
DWORD WineProcess(const wchar_t* name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && found == 0;
       more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, name) == 0) found = entry.th32ProcessID;
  }
  CloseHandle(snapshot);
  return found;
}

TEST(ImagePlace, ReadsWhereARealProcessImageLies) {
  const DWORD services = WineProcess(L"services.exe");
  ASSERT_NE(services, 0u);
  TVictim victim("victim_alpha.exe");
  ASSERT_TRUE(victim.Beating());
  wchar_t system[MAX_PATH];
  ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
  EXPECT_EQ(ql::SystemFolderPlaces().Form(), ql::ImagePathForm::kWin32);
  // The device form is XP's; Windows from Vista on reads it the same way.
  for (ql::ImagePathForm form : {ql::ImagePathForm::kWin32, ql::ImagePathForm::kDevice}) {
    SCOPED_TRACE(form == ql::ImagePathForm::kWin32 ? "Win32 form" : "device form");
    ql::SystemFolderPlaces places(form);
    ASSERT_GE(places.FolderCount(), 1u);
    if (form == ql::ImagePathForm::kWin32) {
      EXPECT_STREQ(places.Folder(0), system);
    }
    EXPECT_EQ(places.PlaceOf(services), ImagePlace::kSystemFolder);
    EXPECT_EQ(places.PlaceOf(victim.Pid()), ImagePlace::kElsewhere);
    EXPECT_EQ(places.PlaceOf(GetCurrentProcessId()), ImagePlace::kElsewhere);
    // An id no process has.
    EXPECT_EQ(places.PlaceOf(0xFFFFFFF0), ImagePlace::kUnreadable);
  }
}

// A program run from a copy right inside each system folder (System32, and
// SysWOW64 where Windows has one) is the system folder's; a copy in a folder
// beneath one is not.
TEST(ImagePlace, KnowsEverySystemFolder) {
  std::vector<std::wstring> folders;
  wchar_t folder[MAX_PATH];
  ASSERT_NE(GetSystemDirectoryW(folder, MAX_PATH), 0u);
  folders.push_back(folder);
  if (GetSystemWow64DirectoryW(folder, MAX_PATH) != 0) folders.push_back(folder);
  const std::wstring source = std::wstring(TestFolderW()) + L"victim_alpha.exe";
  for (const std::wstring& systemFolder : folders) {
    for (bool beneath : {false, true}) {
      const std::wstring where = beneath ? systemFolder + L"\\ql-place-test" : systemFolder;
      SCOPED_TRACE(Narrow(where));
      if (beneath) {
        ASSERT_TRUE(CreateDirectoryW(where.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
      }
      const std::wstring copy = where + L"\\ql-place-test.exe";
      ASSERT_TRUE(CopyFileW(source.c_str(), copy.c_str(), FALSE));
      STARTUPINFOW startup = {};
      startup.cb = sizeof startup;
      PROCESS_INFORMATION started = {};
      std::wstring commandLine = L"\"" + copy + L"\" NUL";
      ASSERT_TRUE(CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                 nullptr, nullptr, &startup, &started));
      EXPECT_EQ(ql::SystemFolderPlaces().PlaceOf(started.dwProcessId),
                beneath ? ImagePlace::kElsewhere : ImagePlace::kSystemFolder);
      TerminateProcess(started.hProcess, 1);
      WaitForSingleObject(started.hProcess, 5000);
      CloseHandle(started.hThread);
      CloseHandle(started.hProcess);
      DeleteFileW(copy.c_str());
      if (beneath) RemoveDirectoryW(where.c_str());
    }
  }
  EXPECT_EQ(ql::SystemFolderPlaces().FolderCount(), folders.size());
}

// The sweep over a real reading goes by the sessions the reading gives: as
// another session's QL it touches none of these processes.
TEST(SweepOverAReading, LeavesTheProcessesOfAnotherSessionAlone) {
  ASSERT_TRUE(ql::BindNativeCalls());
  TVictim alpha("victim_alpha.exe");
  TVictim beta("victim_beta.exe");
  ASSERT_TRUE(alpha.Beating());
  DWORD session = 0;
  ASSERT_TRUE(ProcessIdToSessionId(alpha.Pid(), &session));

  TProcessReading reading;
  ASSERT_TRUE(reading.Take());
  TProcessFigures figures;
  ASSERT_TRUE(reading.Find(alpha.Pid(), 0, figures));
  EXPECT_EQ(figures.sessionId, session);

  ql::SweepOwner owner = ql::CurrentSweepOwner();
  ASSERT_TRUE(owner.sessionKnown);
  EXPECT_EQ(owner.sessionId, session);
  EXPECT_TRUE(owner.sessionsApart);
  owner.sessionId = session + 1;
  FakePlaces places;
  for (bool sampled : {true, false}) {
    SCOPED_TRACE(sampled ? "the sample's reading" : "the tool help snapshot");
    ql::SweepRules rules(owner, places);
    ql::ActivationCommandLine line;
    ql::SweptProcesses swept;
    if (sampled) {
      ql::CpuSample sample;
      ASSERT_TRUE(sample.Take(20));
      ql::SweepSampled(sample, rules, line, swept);
    } else {
      ql::SweepSnapshot(rules, line, swept);
    }
    EXPECT_EQ(swept.Count(), 0u);
    EXPECT_TRUE(line.ListedProcesses().Empty());
    EXPECT_STREQ(line.Text(), L"resume.exe /");
    EXPECT_TRUE(alpha.Beating());
    EXPECT_TRUE(beta.Beating());
    swept.WakeAll(ql::NtResumeProcess);
  }
}

}  // namespace
