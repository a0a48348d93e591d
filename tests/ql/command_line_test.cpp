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

// Lists like the sweep does with a share.
bool ListWithShare(ql::ActivationCommandLine& line, DWORD id, int share) {
  return line.PrepareFor(id, share) && line.Append(id, share);
}

TEST(ActivationCommandLine, CarriesEachShareAfterItsIdAndListsAnIdAloneWithoutOne) {
  ql::ActivationCommandLine line;
  const struct {
    DWORD id;
    int share;
  } items[] = {{8, 9700}, {1234, 0}, {100, ql::kNoShare}, {4294967295u, 10000}, {77, 10001}, {78, -5}, {79, 1}};
  for (const auto& item : items) ASSERT_TRUE(ListWithShare(line, item.id, item.share));
  // A figure outside 0 to 10000 is no share at all: the id goes alone.
  EXPECT_STREQ(line.Text(), L"resume.exe /8:9700;1234:0;100;4294967295:10000;77;78;79:1");
  EXPECT_EQ(line.Length(), std::wcslen(line.Text()));
  const auto& listed = line.ListedProcesses();
  EXPECT_EQ(std::vector<DWORD>(listed.begin(), listed.end()),
            (std::vector<DWORD>{8, 1234, 100, 4294967295u, 77, 78, 79}));
}

TEST(ActivationCommandLine, RoomReservedBeforeTheSweepTakesTheWholeListWithoutGrowing) {
  ql::ActivationCommandLine line;
  ASSERT_TRUE(line.Reserve(600));
  EXPECT_FALSE(line.InFixedBuffer());
  EXPECT_STREQ(line.Text(), L"resume.exe /");
  const std::size_t listCapacity = line.ListedProcesses().Capacity();
  EXPECT_GE(listCapacity, 600u);
  std::vector<DWORD> ids;
  for (DWORD i = 0; i < 600; ++i) {
    ids.push_back(4000000000u + i);
    ASSERT_TRUE(ListWithShare(line, ids.back(), static_cast<int>(i * 16)));
  }
  EXPECT_EQ(line.ListedProcesses().Capacity(), listCapacity);
  EXPECT_EQ(ParseListed(line.Text()), ids);
  EXPECT_NE(std::wstring(line.Text()).find(L";4000000599:9584"), std::wstring::npos);
  // A few processes stay in the first buffer.
  ql::ActivationCommandLine small;
  ASSERT_TRUE(small.Reserve(3));
  EXPECT_TRUE(small.InFixedBuffer());
}

TEST(ActivationCommandLine, AnItemWithItsShareIsRefusedAtTheLimitWhereTheIdAloneStillFits) {
  ql::ActivationCommandLine line;
  DWORD id = 1000000000;
  auto room = [&] { return ql::kCreateProcessLimit - 1 - line.Length(); };
  // Fill until 11 or 12 characters are left: ";1000000000" fits, ";1000000000:9999" does not.
  while (room() >= 11 + 13) ASSERT_TRUE(ListWithShare(line, id++, 5));
  while (room() > 12) ASSERT_TRUE(ListWithShare(line, 7, ql::kNoShare));
  ASSERT_GE(room(), 11u);
  const std::wstring before = line.Text();
  EXPECT_FALSE(line.PrepareFor(id, 9999));
  EXPECT_FALSE(line.Append(id, 9999));
  EXPECT_EQ(line.Text(), before);
  EXPECT_TRUE(ListWithShare(line, id, ql::kNoShare));
  EXPECT_EQ(line.Length(), std::wcslen(line.Text()));
}

}  // namespace
