/*
 * These tests run the registry functions against a scratch key under HKEY_CURRENT_USER and check
 * both the returned error codes and the bytes that end up stored. Values written by the tested
 * functions are read back with plain Win32 calls through RawValue, and malformed ones are stored
 * through SetRaw, so a mistake shared by the reader and the writer cannot hide itself. A key has
 * to be made before a value can be put into it, which is why many tests begin with RegMakeKey.
 * Wow64ViewEnabled is state shared by the whole process, so the fixture switches it off after each
 * test.
 */
#include "system/machine_name.h"
#include "system/registry.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

const std::string kLocal;

// Reads a value of the scratch key directly: type and size as stored.
bool RawValue(const std::string& path, const char* name, DWORD& type, std::string& bytes) {
  TRegKey key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return false;
  // A value of more than 256 bytes makes the query fail with ERROR_MORE_DATA, so the helper
  // returns false and leaves bytes as it was.
  char buffer[256];
  DWORD size = sizeof buffer;
  if (RegQueryValueExA(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
      ERROR_SUCCESS)
    return false;
  // The size is given explicitly so that zero bytes and a stored terminator survive; tests compare
  // the exact length.
  bytes.assign(buffer, size);
  return true;
}

// Stores any type and size, even pairs that do not match, and creates the key if it is missing. It
// returns void because ASSERT_EQ needs that; a failed assertion leaves only this helper, and the
// calling test runs on.
void SetRaw(const std::string& path, const char* name, DWORD type, const void* data, DWORD size) {
  TRegKey key;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.Put(), nullptr),
      ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key.Get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
}

class Registry : public ::testing::Test {
 protected:
  // Runs even when a test stops at a failed ASSERT, so a test that switched the flag on cannot
  // change the registry view of the next one.
  void TearDown() override { Wow64ViewEnabled = false; }
  TScratchKey scratch;
};

TEST_F(Registry, PutDWordNeedsAnExistingKey) {
  std::string path = scratch.Path() + "\\Policies\\System";
  EXPECT_EQ(RegPutDWord(kLocal, HKEY_CURRENT_USER, path, "DisableTaskMgr", 1), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(scratch.Exists());  // nothing created, not even the parent

  TRegKey key;
  // The path is two levels below the scratch key, so this also shows that missing parents are
  // created.
  ASSERT_EQ(RegMakeKey(kLocal, HKEY_CURRENT_USER, path, key, false), ERROR_SUCCESS);
  EXPECT_TRUE(key);
  // The handle is closed first: the write below finds the key by its path and does not depend on
  // an open handle.
  key.Reset();
  EXPECT_EQ(RegPutDWord(kLocal, HKEY_CURRENT_USER, path, "DisableTaskMgr", 0x01020304), ERROR_SUCCESS);
  DWORD type = 0;
  std::string bytes;
  ASSERT_TRUE(RawValue(path, "DisableTaskMgr", type, bytes));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(bytes, std::string("\x04\x03\x02\x01", 4));  // little-endian

  DWORD value = 0xdeadbeef;
  EXPECT_EQ(RegGetDWord(kLocal, HKEY_CURRENT_USER, path, "DisableTaskMgr", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 0x01020304u);
}

// Reading nothing is never reported as success: a value that is not a 4-byte
// REG_DWORD says so and keeps the preset.
TEST_F(Registry, GetDWordKeepsThePresetUnlessADWordIsStored) {
  std::string path = scratch.Path();
  DWORD value = 0xdeadbeef;
  EXPECT_EQ(RegGetDWord(kLocal, HKEY_CURRENT_USER, path, "x", value), ERROR_FILE_NOT_FOUND);  // no key
  EXPECT_EQ(value, 0xdeadbeefu);

  const DWORD eight[2] = {7, 9};
  // The first SetRaw creates the key, so the later look for "missing" meets an absent value, where
  // the call above met an absent key.
  SetRaw(path, "text", REG_SZ, "1", 2);
  SetRaw(path, "short", REG_DWORD, "\x05\x00", 2);
  SetRaw(path, "long", REG_DWORD, eight, 8);
  // Four bytes, the right size for a DWORD, so only the type can make the read refuse it. "short"
  // and "long" are the reverse: the right type with 2 and 8 bytes.
  SetRaw(path, "binary", REG_BINARY, "\x01\x00\x00\x00", 4);
  EXPECT_EQ(RegGetDWord(kLocal, HKEY_CURRENT_USER, path, "missing", value), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(value, 0xdeadbeefu);
  for (const char* name : {"text", "short", "binary", "long"}) {
    EXPECT_EQ(RegGetDWord(kLocal, HKEY_CURRENT_USER, path, name, value), ERROR_INVALID_DATATYPE) << name;
    EXPECT_EQ(value, 0xdeadbeefu) << name;
  }
}

// Four spellings must all mean the key's unnamed value. Each is used for a write and then all four
// for a read, 16 pairs in all. The number written grows from 11 to 14, so a write that went
// elsewhere would leave the previous round's number and fail.
TEST_F(Registry, DefaultValueNames) {
  TRegKey key;
  ASSERT_EQ(RegMakeKey(kLocal, HKEY_CURRENT_USER, scratch.Path(), key, false), ERROR_SUCCESS);
  key.Reset();
  const char* names[] = {"(default)", "(Default)", "", "(DEFAULT)"};
  DWORD written = 10;
  for (const char* writeName : names) {
    ++written;
    ASSERT_EQ(RegPutDWord(kLocal, HKEY_CURRENT_USER, scratch.Path(), writeName, written), ERROR_SUCCESS);
    DWORD type = 0;
    std::string bytes;
    // A null name makes Win32 read the unnamed value, which shows where the write really went.
    ASSERT_TRUE(RawValue(scratch.Path(), nullptr, type, bytes)) << writeName;
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(&written), 4)) << writeName;
    for (const char* readName : names) {
      DWORD value = 0;
      EXPECT_EQ(RegGetDWord(kLocal, HKEY_CURRENT_USER, scratch.Path(), readName, value), ERROR_SUCCESS);
      EXPECT_EQ(value, written) << writeName << " / " << readName;
    }
  }
  // "(default)" with more text around it is an ordinary name.
  EXPECT_EQ(RegPutDWord(kLocal, HKEY_CURRENT_USER, scratch.Path(), "(default) ", 1), ERROR_SUCCESS);
  DWORD type = 0;
  std::string bytes;
  EXPECT_TRUE(RawValue(scratch.Path(), "(default) ", type, bytes));
}

TEST_F(Registry, PutValueOfNoBytesAndOfATypeAsGiven) {
  TRegKey key;
  ASSERT_EQ(RegMakeKey(kLocal, HKEY_CURRENT_USER, scratch.Path(), key, false), ERROR_SUCCESS);
  EXPECT_EQ(RegPutValue(kLocal, HKEY_CURRENT_USER, scratch.Path(), "empty", nullptr, REG_BINARY, 0),
            ERROR_SUCCESS);
  // The size counts the terminator: two letters and a zero byte make 3, and the bytes are expected
  // back unchanged.
  EXPECT_EQ(RegPutValue(kLocal, HKEY_CURRENT_USER, scratch.Path(), "sz", "ab", REG_SZ, 3), ERROR_SUCCESS);
  DWORD type = 0;
  // Filled beforehand, so a size of 0 afterwards proves that the empty value was read and not just
  // that the string was never touched.
  std::string bytes = "poison";
  ASSERT_TRUE(RawValue(scratch.Path(), "empty", type, bytes));
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(bytes.size(), 0u);
  ASSERT_TRUE(RawValue(scratch.Path(), "sz", type, bytes));
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(bytes, std::string("ab\0", 3));
  // The write on an open key, directly.
  EXPECT_EQ(RegPutValueToKey(key.Get(), "direct", std::string("\x01\x02", 2), REG_BINARY), ERROR_SUCCESS);
  ASSERT_TRUE(RawValue(scratch.Path(), "direct", type, bytes));
  EXPECT_EQ(bytes, std::string("\x01\x02", 2));
}

TEST_F(Registry, OpenReportsPlainAccessAndCreatesNothing) {
  TRegKey key;
  bool plain = false;
  EXPECT_EQ(RegOpenKeyOn(kLocal, HKEY_CURRENT_USER, scratch.Path(), 0, KEY_READ, key, &plain, true, true),
            ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(plain);
  EXPECT_FALSE(key);
  EXPECT_FALSE(scratch.Exists());  // backup fallback does not create a missing key

  TRegKey made;
  ASSERT_EQ(RegMakeKey(kLocal, HKEY_CURRENT_USER, scratch.Path(), made, true), ERROR_SUCCESS);  // volatile
  // Set back to false, as the first open left it true and would otherwise hide a call that does
  // not report.
  plain = false;
  EXPECT_EQ(RegOpenKeyOn(kLocal, HKEY_CURRENT_USER, scratch.Path(), 0, KEY_READ, key, &plain, false, false),
            ERROR_SUCCESS);
  EXPECT_TRUE(plain);
  EXPECT_TRUE(key);
  EXPECT_EQ(RegOpenKeyOn(kLocal, HKEY_CURRENT_USER, scratch.Path(), 0, KEY_READ, key, nullptr, false, false),
            ERROR_SUCCESS);  // plainAccess is optional
}

// A handle to an ordinary open key is refused as a root, although Win32 itself would accept it.
// The handle here is valid and the key exists, so ERROR_FILE_NOT_FOUND can come only from the root
// check.
TEST_F(Registry, OnlyPredefinedRootKeys) {
  TRegKey made;
  ASSERT_EQ(RegMakeKey(kLocal, HKEY_CURRENT_USER, scratch.Path(), made, false), ERROR_SUCCESS);
  EXPECT_TRUE(IsPredefinedRootKey(HKEY_CURRENT_USER));
  EXPECT_TRUE(IsPredefinedRootKey(HKEY_LOCAL_MACHINE));
  EXPECT_FALSE(IsPredefinedRootKey(made.Get()));
  TRegKey key;
  EXPECT_EQ(RegOpenKeyOn(kLocal, made.Get(), "", 0, KEY_READ, key, nullptr, true, true),
            ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(key);
  EXPECT_EQ(RegMakeKey(kLocal, made.Get(), "child", key, false), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(scratch.Exists("child"));
}

TEST_F(Registry, RemoteMachines) {
  // This computer by name is the local registry.
  TRegKey key;
  EXPECT_EQ(RegMakeKey("\\\\" + LocalComputerName(), HKEY_CURRENT_USER, scratch.Path(), key, false),
            ERROR_SUCCESS);
  EXPECT_TRUE(scratch.Exists());
  // Another machine goes through RegConnectRegistryA; it cannot be reached here.
  TRegKey remote;
  // The subkey "remote" is used nowhere else in this test, so if the call fell back to the local
  // registry, the check below would find it.
  LONG result =
      RegMakeKey("\\\\quellon-no-such-host", HKEY_CURRENT_USER, scratch.Path() + "\\remote", remote, false);
  EXPECT_NE(result, ERROR_SUCCESS);
  EXPECT_FALSE(remote);
  EXPECT_FALSE(scratch.Exists("remote"));
  DWORD value = 0xdeadbeef;
  EXPECT_NE(RegGetDWord("\\\\quellon-no-such-host", HKEY_CURRENT_USER, scratch.Path(), "x", value),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 0xdeadbeefu);
}

// With the switch off the flag is 0. With it on, a local path gets KEY_WOW64_64KEY unless it has
// Wow6432Node after a backslash, in any letter case; another machine gets 0.
TEST_F(Registry, Wow64ViewFlagRule) {
  Wow64ViewEnabled = false;
  EXPECT_EQ(Wow64ViewFlag("", "Software\\Microsoft"), 0u);
  Wow64ViewEnabled = true;
  struct Case {
    const char* machine;
    const char* path;
    REGSAM flag;
  } cases[] = {
      {"", "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", KEY_WOW64_64KEY},
      {"(local)", "Software", KEY_WOW64_64KEY},
      {"", "Software\\Wow6432Node\\Policies", 0},
      {"", "SOFTWARE\\WOW6432NODE", 0},
      {"", "Wow6432Node\\x", KEY_WOW64_64KEY},  // no backslash before it
      {"\\\\otherpc", "Software", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Wow64ViewFlag(c.machine, c.path), c.flag) << c.machine << " " << c.path;

  // The flag is accepted by the real registry: the 64-bit view of a 64-bit process.
  TRegKey key;
  // The switch is still on here, so making, writing and reading the key all run with the 64-bit
  // view requested.
  EXPECT_EQ(RegMakeKey(kLocal, HKEY_CURRENT_USER, scratch.Path(), key, false), ERROR_SUCCESS);
  EXPECT_EQ(RegPutDWord(kLocal, HKEY_CURRENT_USER, scratch.Path(), "v", 3), ERROR_SUCCESS);
  DWORD value = 0;
  EXPECT_EQ(RegGetDWord(kLocal, HKEY_CURRENT_USER, scratch.Path(), "v", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 3u);
}

// Stands in for IsWow64Process: it succeeds and reports a 32-bit process on 64-bit Windows.
BOOL WINAPI IsWow64Yes(HANDLE, PBOOL wow64) {
  *wow64 = TRUE;
  return TRUE;
}

TEST_F(Registry, InitWow64View) {
  // Starts from the wrong answer, so the false below shows that InitWow64View also clears the flag
  // and does not only set it.
  Wow64ViewEnabled = true;
  InitWow64View();
  EXPECT_FALSE(Wow64ViewEnabled);  // a 64-bit process under Wine
  TEntryFakes fakes;
  fakes.Fake("IsWow64Process", IsWow64Yes);
  InitWow64View();
  EXPECT_TRUE(Wow64ViewEnabled);  // a 32-bit process on 64-bit Windows (seam)
}

}  // namespace
