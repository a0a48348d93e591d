// The activation command line builder, including a sweep longer than 260 characters.
#include "ql/command_line.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The numbers after "resume.exe /", as resume reads them.
std::vector<DWORD> ParseListed(const std::wstring& text) {
  std::vector<DWORD> ids;
  std::wstringstream list(text.substr(std::wcslen(ql::kCommandLinePrefix)));
  std::wstring number;
  while (std::getline(list, number, L';')) ids.push_back(static_cast<DWORD>(std::stoul(number)));
  return ids;
}

// Prepares and appends like the sweep does; returns false when the id is refused.
bool List(ql::ActivationCommandLine& line, DWORD id) { return line.PrepareFor(id) && line.Append(id); }

TEST(ActivationCommandLine, NothingListedIsThePrefixAlone) {
  ql::ActivationCommandLine line;
  EXPECT_STREQ(line.Text(), L"resume.exe /");
  EXPECT_EQ(line.Length(), 12u);
  EXPECT_TRUE(line.InFixedBuffer());
}

TEST(ActivationCommandLine, JoinsDecimalNumbersWithSemicolons) {
  ql::ActivationCommandLine line;
  for (DWORD id : {DWORD{8}, DWORD{1234}, DWORD{100}, DWORD{4294967295u}}) ASSERT_TRUE(List(line, id));
  EXPECT_STREQ(line.Text(), L"resume.exe /8;1234;100;4294967295");
  EXPECT_EQ(line.Length(), std::wcslen(line.Text()));
}

TEST(ActivationCommandLine, StaysInTheFixedBufferUpTo259Characters) {
  ql::ActivationCommandLine line;
  // 12 + 49 * 5 - 1 = 256, then one more 2-digit number with its separator: 259.
  for (int i = 0; i < 49; ++i) ASSERT_TRUE(List(line, 1000 + i));
  ASSERT_TRUE(List(line, 10));
  EXPECT_EQ(line.Length(), 259u);
  EXPECT_TRUE(line.InFixedBuffer());
  ASSERT_TRUE(List(line, 1));
  EXPECT_EQ(line.Length(), 261u);
  EXPECT_FALSE(line.InFixedBuffer());
}

TEST(ActivationCommandLine, MoreProcessesThan260CharactersHoldAreAllListedInOrder) {
  ql::ActivationCommandLine line;
  std::vector<DWORD> ids;
  for (DWORD i = 0; i < 300; ++i) ids.push_back(1000 + i * 4);  // a busy machine's 300 processes
  for (DWORD id : ids) ASSERT_TRUE(List(line, id));
  EXPECT_GT(line.Length(), 1000u);
  EXPECT_EQ(line.Length(), std::wcslen(line.Text()));
  EXPECT_EQ(ParseListed(line.Text()), ids);
  const auto& listed = line.ListedProcesses();
  EXPECT_EQ(std::vector<DWORD>(listed.begin(), listed.end()), ids);
}

TEST(ActivationCommandLine, RefusesWhatPassesTheCreateProcessLimitAndChangesNothing) {
  ql::ActivationCommandLine line;
  DWORD id = 1000000000;  // 10 digits, 11 with the separator
  while (line.PrepareFor(id)) ASSERT_TRUE(line.Append(id++));
  std::wstring before = line.Text();
  EXPECT_LE(line.Length() + 1, ql::kCreateProcessLimit);
  EXPECT_GT(line.Length() + 1 + 11, ql::kCreateProcessLimit);
  EXPECT_FALSE(line.Append(id));
  EXPECT_EQ(line.Text(), before);
  // A shorter number may still fit where a long one did not.
  size_t room = ql::kCreateProcessLimit - 1 - line.Length();
  EXPECT_EQ(List(line, 7), room >= 2);
  EXPECT_LE(line.Length() + 1, ql::kCreateProcessLimit);
  EXPECT_EQ(ParseListed(line.Text()).size(), line.ListedProcesses().Size());
}

TEST(ActivationCommandLine, AppendWithoutRoomPreparedLeavesTheTextAlone) {
  ql::ActivationCommandLine line;
  for (int i = 0; i < 49; ++i) ASSERT_TRUE(List(line, 1000 + i));
  // 256 characters: the next number needs the larger buffer, which PrepareFor makes.
  EXPECT_FALSE(line.Append(12345));
  EXPECT_EQ(line.Length(), 256u);
  EXPECT_TRUE(List(line, 12345));
  const auto& listed = line.ListedProcesses();
  ASSERT_FALSE(listed.Empty());
  EXPECT_EQ(listed[listed.Size() - 1], 12345u);
}

}  // namespace
