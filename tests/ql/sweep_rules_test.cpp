// The sweep's exclusion rule and its name lowering.
#include <gtest/gtest.h>

#include <string>

#include "base/ascii_text.h"
#include "ql/activation.h"

namespace {

// The sweep lowers image names with the shared ASCII fold.
TEST(SweepNameLowering, LowersOnlyTheCapitalsAToZ) {
  wchar_t name[] = L"CSRSS.EXE \u00C4Z@[`{";
  LowerAsciiInPlace(name);
  EXPECT_STREQ(name, L"csrss.exe \u00C4z@[`{");
}

TEST(IsSparedProcess, SparesLowIdsOwnProcessAndSystemImagesByExactName) {
  struct {
    DWORD id;
    const wchar_t* lowerName;
    bool spared;
  } cases[] = {
      {0, L"[system process]", true},
      {4, L"system", true},
      {4, L"notepad.exe", true},
      {5, L"notepad.exe", false},
      {::GetCurrentProcessId(), L"ql.exe", true},
      {100, L"csrss.exe", true},
      {100, L"dwm.exe", true},
      {100, L"lsass.exe", true},
      {100, L"lsm.exe", true},
      {100, L"smss.exe", true},
      {100, L"services.exe", true},
      {100, L"svchost.exe", true},
      {100, L"wininit.exe", true},
      {100, L"winlogon.exe", true},
      {100, L"csrss.exe.old", false},
      {100, L"xcsrss.exe", false},
      {100, L"csrss", false},
      {100, L"CSRSS.EXE", false},  // the caller lowers first
      {100, L"", false},
      {100, L"explorer.exe", false},
  };
  for (const auto& c : cases) {
    ql::TaskManagerSpared = false;
    EXPECT_EQ(ql::IsSparedProcess(c.id, c.lowerName), c.spared) << c.id << " " << c.lowerName;
    EXPECT_FALSE(ql::TaskManagerSpared);
  }
}

TEST(IsSparedProcess, SparesOnlyTheFirstTaskManagerOfASweep) {
  ql::TaskManagerSpared = false;
  EXPECT_FALSE(ql::IsSparedProcess(200, L"notepad.exe"));
  EXPECT_TRUE(ql::IsSparedProcess(204, L"taskmgr.exe"));
  EXPECT_TRUE(ql::TaskManagerSpared);
  EXPECT_FALSE(ql::IsSparedProcess(208, L"taskmgr.exe"));
  EXPECT_FALSE(ql::IsSparedProcess(212, L"taskmgr.exe"));
  EXPECT_TRUE(ql::TaskManagerSpared);
  // A system image does not use up the one spared task manager.
  ql::TaskManagerSpared = false;
  EXPECT_TRUE(ql::IsSparedProcess(3, L"taskmgr.exe"));
  EXPECT_FALSE(ql::TaskManagerSpared);
  EXPECT_TRUE(ql::IsSparedProcess(216, L"taskmgr.exe"));
}

}  // namespace
