// The activation command line builder, including a sweep longer than 260 characters.
#include "ql/command_line.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

#include "resume/pid_list.h"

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
  } items[] = {{8, 9700}, {1234, 0}, {100, ql::kNoShare}, {4294967295u, 10000}, {77, 10001},
               {78, -5},  {79, 1}};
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

ql::ProcessWindow WindowOf(const std::wstring& title, unsigned more = 0, bool hung = false) {
  ql::ProcessWindow window;
  window.titleLength = title.size();
  std::wmemcpy(window.title, title.data(), title.size());
  window.moreWindows = more;
  window.notResponding = hung;
  return window;
}

// UTF-8 of UTF-16 text, by Windows' own conversion.
std::string Utf8(const std::wstring& text) {
  std::string bytes(static_cast<std::size_t>(text.size() * 4), '\0');
  const int written = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                            bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
  bytes.resize(static_cast<std::size_t>(written));
  return bytes;
}

// The narrow text resume reads of an ASCII command line.
std::string Narrow(const wchar_t* text) {
  std::string narrow;
  for (const wchar_t* c = text; *c; ++c) {
    EXPECT_LT(*c, 0x80) << "not ASCII";
    narrow += static_cast<char>(*c);
  }
  return narrow;
}

TEST(ActivationCommandLine, WindowFieldsGoAfterTheShareAndResumeReadsThemBack) {
  const struct {
    std::wstring title;
    unsigned more;
    bool hung;
    const wchar_t* fields;
  } cases[] = {
      {L"Quarterly report", 0, false, L":tQuarterly%20report"},
      {L"Report", 2, true, L":tReport:+2:n"},
      {L"", 0, true, L":t:n"},  // a window without a title is still a window
      // Separators, blanks, quotes and the escape itself never stand as they are.
      {L"a;b:c/d \"e\" 100%", 0, false, L":ta%3Bb%3Ac%2Fd%20%22e%22%20100%25"},
      {L"\u0141ukasz", 1, false, L":t%C5%81ukasz:+1"},
      {L"\u4e2d\U0001F600", 0, false, L":t%E4%B8%AD%F0%9F%98%80"},  // a pair becomes one 4-byte character
  };
  for (const auto& c : cases) {
    ql::ActivationCommandLine line;
    const ql::ProcessWindow window = WindowOf(c.title, c.more, c.hung);
    ASSERT_TRUE(line.PrepareFor(1234, 9700, &window));
    ASSERT_TRUE(line.Append(1234, 9700, &window));
    EXPECT_EQ(std::wstring(line.Text()), std::wstring(L"resume.exe /1234:9700") + c.fields);
    const auto items = ParseProcessList(Narrow(line.Text()).substr(11));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].pid, 1234);
    EXPECT_EQ(items[0].share, 9700);
    ASSERT_TRUE(items[0].window.has_value());
    EXPECT_EQ(items[0].window->title, Utf8(c.title));
    EXPECT_EQ(items[0].window->moreWindows, static_cast<int>(c.more));
    EXPECT_EQ(items[0].window->notResponding, c.hung);
  }
  // A lone half of a surrogate pair is no character: it goes as U+FFFD.
  ql::ActivationCommandLine line;
  const ql::ProcessWindow broken = WindowOf(std::wstring(L"x") + wchar_t(0xD800) + L"y");
  ASSERT_TRUE(line.PrepareFor(5, ql::kNoShare, &broken) && line.Append(5, ql::kNoShare, &broken));
  EXPECT_STREQ(line.Text(), L"resume.exe /5:tx%EF%BF%BDy");
}

TEST(ActivationCommandLine, AProcessWhoseWindowNoLongerFitsIsListedWithoutIt) {
  ql::ActivationCommandLine line;
  const ql::ProcessWindow window = WindowOf(std::wstring(ql::kTitleChars, L'\u4e2d'), 3, true);
  DWORD id = 1000000000;
  while (line.Length() + 1 + 2000 < ql::kCreateProcessLimit) ASSERT_TRUE(ListWithShare(line, id++, 5));
  // 720 characters of escaped title each: the third no longer fits, its id and share still do.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(line.PrepareFor(id, 42, &window));
    ASSERT_TRUE(line.Append(id, 42, &window));
    ++id;
  }
  const std::wstring text = line.Text();
  EXPECT_EQ(line.Length(), text.size());
  EXPECT_LT(line.Length(), ql::kCreateProcessLimit);
  const auto items = ParseProcessList(Narrow(line.Text()).substr(11));
  ASSERT_GE(items.size(), 3u);
  EXPECT_TRUE(items[items.size() - 3].window.has_value());
  EXPECT_TRUE(items[items.size() - 2].window.has_value());
  EXPECT_EQ(items.back(), TActivationItem(static_cast<std::int32_t>(id - 1), 42));
  EXPECT_EQ(line.ListedProcesses().Size(), items.size());
}

}  // namespace
