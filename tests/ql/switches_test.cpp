// The command-line switch scanner.
#include "ql/switches.h"

#include <gtest/gtest.h>

namespace {

// The three flags give the whole state expected after the scan, so a row also catches a switch
// that changed without being named.
struct SwitchCase {
  const char* commandLine;
  bool splash;
  bool autoRun;
  bool noWinKey;
};

class SwitchesTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchesTest, SetsExactlyTheNamedSwitches) {
  const SwitchCase& c = GetParam();
  // The switches are globals that outlive a case, so each run puts them back first; AutoRun starts
  // true because its switch turns it off.
  ql::SplashMode = false;
  ql::AutoRun = true;
  ql::NoWinKey = false;
  ql::ScanSwitches(c.commandLine);
  EXPECT_EQ(ql::SplashMode, c.splash) << c.commandLine;
  EXPECT_EQ(ql::AutoRun, c.autoRun) << c.commandLine;
  EXPECT_EQ(ql::NoWinKey, c.noWinKey) << c.commandLine;
}

// Case is ignored and a name may sit inside other text: "x/noautorunz /nowinkeys" clears AutoRun
// and sets NoWinKey. In "//splash" the second slash starts the switch, while the space in "/
// splash" breaks it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchesTest,
    ::testing::Values(SwitchCase{"", false, true, false}, SwitchCase{"/splash", true, true, false},
                      SwitchCase{"/SPLASH", true, true, false}, SwitchCase{"/SpLaShy", true, true, false},
                      SwitchCase{"/noautorun", false, false, false},
                      SwitchCase{"/nowinkey", false, true, true},
                      SwitchCase{"/NOWINKEY/splash", true, true, true},
                      SwitchCase{"x/noautorunz /nowinkeys", false, false, true},
                      SwitchCase{"//splash", true, true, false},
                      // Too short, no slash, another sign or a letter apart: no switch.
                      SwitchCase{"/splas /noauto /nowin", false, true, false},
                      SwitchCase{"splash noautorun nowinkey", false, true, false},
                      SwitchCase{"-splash \\nowinkey", false, true, false},
                      SwitchCase{"/ splash", false, true, false}, SwitchCase{"/", false, true, false}));

// The start values are those an empty line leaves, so a null pointer must act like "".
TEST(Switches, NullCommandLineChangesNothing) {
  ql::SplashMode = false;
  ql::AutoRun = true;
  ql::NoWinKey = false;
  ql::ScanSwitches(nullptr);
  EXPECT_FALSE(ql::SplashMode);
  EXPECT_TRUE(ql::AutoRun);
  EXPECT_FALSE(ql::NoWinKey);
}

}  // namespace
