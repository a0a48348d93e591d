// Enabling a privilege in the own token: true only when it is really enabled.
#include "base/token_privilege.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// These three are shared by the tests and outlive each of them, so a test sets them before it
// passes FakeAdjust; a leftover count or outcome would otherwise leak in.
int adjustCalls = 0;
BOOL adjustResult = TRUE;
DWORD adjustLastError = ERROR_SUCCESS;

// Stands in for AdjustTokenPrivileges with a chosen outcome.
BOOL WINAPI FakeAdjust(HANDLE, BOOL disableAll, PTOKEN_PRIVILEGES privileges, DWORD, PTOKEN_PRIVILEGES,
                       PDWORD) {
  ++adjustCalls;
  EXPECT_FALSE(disableAll);
  EXPECT_EQ(privileges->PrivilegeCount, 1u);
  EXPECT_EQ(privileges->Privileges[0].Attributes, static_cast<DWORD>(SE_PRIVILEGE_ENABLED));
  // Set last, right before returning, so that nothing in the checks above can overwrite the code
  // the caller is to see.
  SetLastError(adjustLastError);
  return adjustResult;
}

TEST(EnableOwnPrivilege, UnderWineEveryPrivilegeIsHeld) {
  DWORD error = 0xdeadbeef;
  // Both the narrow and the wide form of the name are tried. The filled-in error must become 0,
  // which shows that success is written out too.
  EXPECT_TRUE(EnableOwnPrivilege("SeDebugPrivilege", &error));
  EXPECT_EQ(error, 0u);
  error = 0xdeadbeef;
  EXPECT_TRUE(EnableOwnPrivilege(L"SeBackupPrivilege", &error));
  EXPECT_EQ(error, 0u);
  EXPECT_TRUE(EnableOwnPrivilege(L"SeSecurityPrivilege"));
}

// Runs each outcome through both name forms, once with an error pointer and once with null. The
// first case matters most: the call returns TRUE, so only the last error tells that nothing was
// enabled.
TEST(EnableOwnPrivilege, ReportsFailureOnlyAsFalseWithItsCode) {
  const struct {
    const char* what;
    BOOL result;
    DWORD lastError;
    DWORD expected;
  } cases[] = {
      // What Windows does for a token that lacks the privilege: success, but not all assigned.
      {"not held", TRUE, ERROR_NOT_ALL_ASSIGNED, ERROR_NOT_ALL_ASSIGNED},
      {"adjustment failed", FALSE, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
      {"enabled", TRUE, ERROR_SUCCESS, ERROR_SUCCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    adjustCalls = 0;
    adjustResult = c.result;
    adjustLastError = c.lastError;
    DWORD error = 0xdeadbeef;
    // A stale code from earlier must not end up in the result.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(EnableOwnPrivilege("SeDebugPrivilege", &error, FakeAdjust), c.expected == ERROR_SUCCESS);
    EXPECT_EQ(error, c.expected);
    EXPECT_EQ(adjustCalls, 1);
    adjustCalls = 0;
    EXPECT_EQ(EnableOwnPrivilege(L"SeDebugPrivilege", nullptr, FakeAdjust), c.expected == ERROR_SUCCESS);
    EXPECT_EQ(adjustCalls, 1);
  }
}

TEST(EnableOwnPrivilege, UnknownNameIsRefusedBeforeAnyAdjustment) {
  // The fake is set to succeed, so false can come only from the name lookup, and the count of 0
  // confirms that the adjustment was not reached.
  adjustCalls = 0;
  adjustResult = TRUE;
  adjustLastError = ERROR_SUCCESS;
  DWORD error = 0;
  EXPECT_FALSE(EnableOwnPrivilege("SeNoSuchPrivilege", &error, FakeAdjust));
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_NO_SUCH_PRIVILEGE));
  EXPECT_FALSE(EnableOwnPrivilege(L"SeNoSuchPrivilege", nullptr, FakeAdjust));
  EXPECT_EQ(adjustCalls, 0);
}

}  // namespace
