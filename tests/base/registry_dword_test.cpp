/*
 * Checks reading and packing of registry numbers against the real registry. Each test gets its own
 * open key from the fixture, stores values through Set and reads them back; packed bytes are also
 * read with RegQueryValueExW, so that the two functions under test cannot merely agree with each
 * other. A value counts only with type REG_DWORD and exactly four bytes, and a failed read leaves
 * the caller's variable untouched.
 */
#include "base/registry_dword.h"

#include <gtest/gtest.h>

#include <string>

#include "base/unique_handle.h"

namespace {

// A fresh key under HKEY_CURRENT_USER, deleted with its values at the end.
class RegistryDword : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from sharing a key.
    path_ = L"Software\\QuellonTest\\dword-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                              key_.Put(), nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    // Closed first, because Windows removes a deleted key only once its last handle is closed.
    key_.Reset();
    RegDeleteKeyW(HKEY_CURRENT_USER, path_.c_str());
  }
  // RegSetValueExW does not match the size against the type, so a two-byte or eight-byte REG_DWORD
  // can be stored here.
  void Set(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetValueExW(key_.Get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  }
  std::wstring path_;
  TRegKey key_;
};

TEST_F(RegistryDword, OnlyAFourByteDwordIsRead) {
  // A reader that merely cut off the extra bytes would return 7 here instead of an error.
  const BYTE eight[8] = {7, 0, 0, 0, 9, 0, 0, 0};
  const BYTE four[4] = {0x04, 0x03, 0x02, 0x81};
  struct Case {
    const wchar_t* name;
    DWORD type;
    const void* data;
    DWORD size;
    LONG result;
    DWORD value;
  } cases[] = {
      {L"dword", REG_DWORD, four, 4, ERROR_SUCCESS, 0x81020304u},
      {L"", REG_DWORD, four, 4, ERROR_SUCCESS, 0x81020304u},  // the default value
      {L"short", REG_DWORD, four, 2, ERROR_INVALID_DATATYPE, 0xdeadbeefu},
      {L"empty", REG_DWORD, four, 0, ERROR_INVALID_DATATYPE, 0xdeadbeefu},
      {L"five", REG_DWORD, eight, 5, ERROR_INVALID_DATATYPE, 0xdeadbeefu},
      {L"long", REG_DWORD, eight, 8, ERROR_INVALID_DATATYPE, 0xdeadbeefu},
      {L"binary", REG_BINARY, four, 4, ERROR_INVALID_DATATYPE, 0xdeadbeefu},
      {L"text", REG_SZ, L"1", 4, ERROR_INVALID_DATATYPE, 0xdeadbeefu},
      {L"bigendian", REG_DWORD_BIG_ENDIAN, four, 4, ERROR_INVALID_DATATYPE, 0xdeadbeefu},
  };
  for (const Case& c : cases) Set(c.name, c.type, c.data, c.size);
  for (const Case& c : cases) {
    // Refilled for each case, so a failed read that still wrote something would show.
    DWORD value = 0xdeadbeef;
    EXPECT_EQ(ReadRegistryDword(key_.Get(), c.name, value), c.result) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
  DWORD value = 0xdeadbeef;
  // A null name means the default value, which the case with the empty name has stored.
  EXPECT_EQ(ReadRegistryDword(key_.Get(), nullptr, value), ERROR_SUCCESS);
  EXPECT_EQ(value, 0x81020304u);
  value = 0xdeadbeef;
  EXPECT_EQ(ReadRegistryDword(key_.Get(), L"missing", value), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(value, 0xdeadbeefu);
}

TEST_F(RegistryDword, PackedBytesReadBack) {
  // Four different bytes reveal a wrong byte order; the last two numbers have the top bit set.
  for (DWORD number : {0u, 1u, 0x01020304u, 0x80000001u, 0xffffffffu}) {
    const TDwordBytes packed = PackRegistryDword(number);
    Set(L"v", REG_DWORD, packed.bytes, sizeof packed.bytes);
    DWORD stored = 0;
    DWORD size = sizeof stored;
    ASSERT_EQ(RegQueryValueExW(key_.Get(), L"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(stored, number);  // the system's own reading of a REG_DWORD
    DWORD value = 0;
    EXPECT_EQ(ReadRegistryDword(key_.Get(), L"v", value), ERROR_SUCCESS);
    EXPECT_EQ(value, number);
  }
}

}  // namespace
