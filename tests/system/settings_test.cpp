/*
 * These tests check the settings store, which keeps integers, booleans and strings as values of
 * one registry key. The open key is the global SettingsKey: OpenSettings fills it, the get and put
 * functions work through it, and CloseSettings empties it. The fixture opens the store on a
 * scratch key before each test and closes it afterwards. Its raw helpers use the same handle, so
 * they work only while the store is open.
 */
#include "system/settings.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

class Settings : public ::testing::Test {
 protected:
  // A failure here skips the test body, so no test runs on a closed store by accident.
  void SetUp() override { ASSERT_TRUE(OpenSettings(HKEY_CURRENT_USER, scratch.Path())); }
  // Runs before the fixture's members are destroyed, so the store has let go of its handle by the
  // time scratch goes away.
  void TearDown() override { CloseSettings(); }

  void SetRaw(const char* name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetValueExA(SettingsKey.Get(), name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
  }
  bool Raw(const char* name, DWORD& type, std::string& bytes) {
    char buffer[64];
    DWORD size = sizeof buffer;
    if (RegQueryValueExA(SettingsKey.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS)
      return false;
    bytes.assign(buffer, size);
    return true;
  }

  TScratchKey scratch;
};

TEST_F(Settings, OpenCreatesTheKey) { EXPECT_TRUE(scratch.Exists()); }

TEST_F(Settings, IntAndBoolRoundTrip) {
  // The top bit is set to show that the full unsigned range survives; the lowest byte comes first
  // in the registry, 01 00 00 80.
  EXPECT_TRUE(PutIntSetting("DisableTaskMgr", 0x80000001u));
  DWORD value = 0;
  EXPECT_TRUE(GetIntSetting("DisableTaskMgr", value));
  EXPECT_EQ(value, 0x80000001u);
  DWORD type = 0;
  std::string bytes;
  ASSERT_TRUE(Raw("DisableTaskMgr", type, bytes));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(bytes, std::string("\x01\x00\x00\x80", 4));

  bool flag = false;
  EXPECT_TRUE(PutBoolSetting("NeedRestoreShellOptions", true));
  EXPECT_TRUE(GetBoolSetting("NeedRestoreShellOptions", flag));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(PutBoolSetting("NeedRestoreShellOptions", false));
  // Reading the boolean as an integer shows that false is stored as a DWORD of 0 and not by
  // removing the value.
  EXPECT_TRUE(GetIntSetting("NeedRestoreShellOptions", value));
  EXPECT_EQ(value, 0u);
}

TEST_F(Settings, BoolIsTrueOnlyForOne) {
  struct Case {
    DWORD stored;
    bool expected;
  } cases[] = {{0, false}, {1, true}, {2, false}, {0xffffffff, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(PutIntSetting("NeedRestoreShellOptions", c.stored));
    // Starts as the opposite of the expected result, so a call that returns true without writing
    // the flag fails. For a stored 2 the read succeeds and the flag becomes false.
    bool flag = !c.expected;
    EXPECT_TRUE(GetBoolSetting("NeedRestoreShellOptions", flag));
    EXPECT_EQ(flag, c.expected) << c.stored;
  }
}

TEST_F(Settings, IntNeedsADWordOfExactlyFourBytes) {
  const DWORD eight[2] = {1, 0};
  SetRaw("sz", REG_SZ, "1234", 5);
  // Three characters and the terminator make exactly 4 bytes, so the size fits and only the type
  // rules it out; "binary" and "big" work the same way.
  SetRaw("sz4", REG_SZ, "123", 4);
  SetRaw("binary", REG_BINARY, "\x01\x00\x00\x00", 4);
  SetRaw("big", REG_DWORD_BIG_ENDIAN, "\x00\x00\x00\x01", 4);
  SetRaw("two", REG_DWORD, "\x01\x00", 2);
  SetRaw("eight", REG_DWORD, eight, 8);
  SetRaw("none", REG_DWORD, "", 0);
  for (const char* name : {"sz", "sz4", "binary", "big", "two", "eight", "none", "missing"}) {
    DWORD value = 0xdeadbeef;
    EXPECT_FALSE(GetIntSetting(name, value)) << name;
    EXPECT_EQ(value, 0xdeadbeefu) << name;
    bool flag = true;
    EXPECT_FALSE(GetBoolSetting(name, flag)) << name;
    EXPECT_TRUE(flag) << name;
  }
}

TEST_F(Settings, StringsCarryTheirTerminator) {
  EXPECT_TRUE(PutStrSetting("Handle", ""));
  DWORD type = 0;
  std::string bytes;
  ASSERT_TRUE(Raw("Handle", type, bytes));
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(bytes, std::string(1, '\0'));
  EXPECT_TRUE(PutStrSetting("Handle", "65802"));
  ASSERT_TRUE(Raw("Handle", type, bytes));
  EXPECT_EQ(bytes, std::string("65802\0", 6));
}

TEST_F(Settings, ClosedStoreFailsAndLeavesValues) {
  // This 5 must outlast both the close and the refused write of 1 further down.
  ASSERT_TRUE(PutIntSetting("DisableTaskMgr", 5));
  CloseSettings();
  EXPECT_FALSE(SettingsKey);
  CloseSettings();  // twice is harmless
  DWORD value = 0xdeadbeef;
  EXPECT_FALSE(GetIntSetting("DisableTaskMgr", value));
  EXPECT_EQ(value, 0xdeadbeefu);
  EXPECT_FALSE(PutIntSetting("DisableTaskMgr", 1));
  EXPECT_FALSE(PutStrSetting("Handle", "1"));
  // Opening again sees what was written before.
  ASSERT_TRUE(OpenSettings(HKEY_CURRENT_USER, scratch.Path()));
  EXPECT_TRUE(GetIntSetting("DisableTaskMgr", value));
  EXPECT_EQ(value, 5u);
}

TEST_F(Settings, FailedOpenLeavesTheStoreClosed) {
  TRegKey plain;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, scratch.Path().c_str(), 0, KEY_READ, plain.Put()),
            ERROR_SUCCESS);
  // Keeps the bare handle value past the Reset that closes it. Nothing should open a handle
  // between that and OpenSettings, as Windows may give the same value out again.
  HKEY invalid = plain.Get();
  plain.Reset();  // a closed handle as root
  EXPECT_FALSE(OpenSettings(invalid, "x"));
  // The fixture had already opened the store, so a failed open must also drop the earlier key;
  // otherwise later writes would go to the old place.
  EXPECT_FALSE(SettingsKey);
  EXPECT_FALSE(PutBoolSetting("NeedRestoreShellOptions", true));
}

}  // namespace
