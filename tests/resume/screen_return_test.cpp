// Giving the screen back when resume closes after its starter has gone. The
// starter is a real process; the desktop calls are stood in for, because Wine
// reports "Default" as the input desktop whatever has been switched to.

#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "resume/screen_return.h"
#include "victims.h"

namespace {

struct TDesktops {
  const char* own;    // this thread's desktop
  const char* input;  // the input desktop; null: it cannot be read
  int switches = 0;
} desktops;

bool InputName(std::string& name) {
  if (!desktops.input) return false;
  name = desktops.input;
  return true;
}
bool OwnName(std::string& name) {
  name = desktops.own;
  return true;
}
bool Switch() {
  ++desktops.switches;
  return true;
}

TKernelHandle HandleOf(const TVictim& victim) {
  HANDLE copy = nullptr;
  DuplicateHandle(GetCurrentProcess(), victim.Process(), GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0);
  return TKernelHandle(copy);
}

TEST(ScreenReturn, SwitchesToTheUserDesktopOnlyWhenNobodyElseWill) {
  TVictim running("victim_plain.exe"), ended("victim_plain.exe");
  TerminateProcess(ended.Process(), 1);
  WaitForSingleObject(ended.Process(), 10000);
  const struct {
    const char* name;
    const TVictim* starter;  // null: no starter was found at start
    const char* own;
    const char* input;
    bool switches;
  } cases[] = {
      {"the starter runs: it switches back itself", &running, "QuellonDesktop", "QuellonDesktop", false},
      {"the starter has ended", &ended, "QuellonDesktop", "QuellonDesktop", true},
      {"no starter was found at start", nullptr, "QuellonDesktop", "QuellonDesktop", true},
      {"the input desktop cannot be read", &ended, "QuellonDesktop", nullptr, true},
      {"the user is on another desktop already", &ended, "QuellonDesktop", "Winlogon", false},
      {"resume runs on the user's desktop", &ended, "Default", "Default", false},
  };
  for (const auto& c : cases) {
    desktops = {c.own, c.input};
    TScreenReturn screen({InputName, OwnName, Switch});
    EXPECT_FALSE(screen.GiveBack()) << c.name;  // nothing before the starter is watched
    screen.WatchStarter(c.starter ? HandleOf(*c.starter) : TKernelHandle());
    EXPECT_EQ(screen.GiveBack(), c.switches) << c.name;
    EXPECT_EQ(desktops.switches, c.switches ? 1 : 0) << c.name;
  }
}

// Run only as the child of the test below: its starter, the test, still runs.
TEST(ScreenReturn, DISABLED_ChildOfARunningStarterSwitchesNothing) {
  desktops = {"QuellonDesktop", "QuellonDesktop"};
  TScreenReturn screen({InputName, OwnName, Switch});
  screen.WatchStarter();
  EXPECT_FALSE(screen.GiveBack());
  EXPECT_EQ(desktops.switches, 0);
}

TEST(ScreenReturn, TheRealStarterIsFoundByTheProcessItStarted) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string commandLine = std::string("\"") + self +
                            "\" --gtest_also_run_disabled_tests"
                            " --gtest_filter=ScreenReturn.DISABLED_ChildOfARunningStarterSwitchesNothing";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &child));
  CloseHandle(child.hThread);
  ASSERT_EQ(WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
  DWORD exitCode = 99;
  GetExitCodeProcess(child.hProcess, &exitCode);
  CloseHandle(child.hProcess);
  EXPECT_EQ(exitCode, 0u);  // the child's own test passed
}

}  // namespace
