// The platform-free part of resume: its command line, the process-id list,
// the record fields and the texts a row shows.

#include <gtest/gtest.h>

#include <algorithm>

#include "base/ascii_text.h"
#include "columns.h"
#include "resume/command_line.h"
#include "resume/pid_list.h"
#include "resume/row_text.h"
#include "resume/suspect_line.h"
#include "resume/suspect_order.h"

namespace {

using Pids = std::vector<std::int32_t>;

TEST(ParsePidList, Cases) {
  struct Case {
    const char* argument;
    Pids expected;
  };
  const Case cases[] = {
      {"", {}},
      {"/", {}},
      {"/1234", {1234}},
      {"/1234;5678", {1234, 5678}},
      {"/1234;", {1234, 0}},     // the trailing ";" adds a 0
      {"/abc;1234", {0, 1234}},  // not a number: 0
      {"/12;12", {12, 12}},      // duplicates stay
      {"/;", {0, 0}},
      {"1234;56", {1234, 56}},  // the "/" is optional
      {"//5", {0}},             // only one "/" is removed
      {"/-7;+8", {-7, 8}},
      {"/2147483647;2147483648", {2147483647, 0}},  // out of 32-bit range: 0
      {"/12 ;1x", {0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePidList(c.argument), c.expected) << c.argument;
}

TEST(ParseProcessList, IdsWithAndWithoutShares) {
  using Items = std::vector<TActivationItem>;
  const std::optional<int> unknown;
  struct Case {
    const char* argument;
    Items expected;
  };
  const Case cases[] = {
      {"/1234;5678", {{1234, unknown}, {5678, unknown}}},  // plain: no figures
      {"/1234:9700;5678:0", {{1234, 9700}, {5678, 0}}},
      {"/1234:9700;5678", {{1234, 9700}, {5678, unknown}}},  // mixed
      {"/1:10000", {{1, 10000}}},                            // every processor, all the time
      // Damaged figures: the id stays, the share is unknown.
      {"/1234:10001;5:-1;6:+5;7:;8:x;9:1:2;10:99999999999999999999",
       {{1234, unknown},
        {5, unknown},
        {6, unknown},
        {7, unknown},
        {8, unknown},
        {9, unknown},
        {10, unknown}}},
      {"/1234:", {{1234, unknown}}},
      {"/:50;x:50", {{0, unknown}, {0, unknown}}},  // no readable id: no figure either
      {"/2147483648:5", {{0, unknown}}},            // an id out of range is 0, as in a plain list
      {"/1234:97;", {{1234, 97}, {0, unknown}}},    // the trailing ";" still adds a 0
      {"", {}},
      {"/", {}},
      {"/restore", {{0, unknown}}},  // the switch is no list; the start-up reads it first
  };
  for (const auto& c : cases) EXPECT_EQ(ParseProcessList(c.argument), c.expected) << c.argument;

  // The id list reads the same ids from either form; "1234:9700" is no longer a 0.
  EXPECT_EQ(ParsePidList("/1234:9700;5678:0"), (Pids{1234, 5678}));
  EXPECT_EQ(ParsePidList("/1234:9700;5678"), ParsePidList("/1234;5678"));
}

TEST(RowText, ShareAndItsSortKey) {
  const std::pair<std::optional<int>, const char*> texts[] = {
      {9700, "97 %"}, {0, "0 %"},       {49, "0 %"},       {50, "1 %"},
      {9649, "96 %"}, {10000, "100 %"}, {std::nullopt, ""}};
  for (const auto& [share, text] : texts) EXPECT_EQ(ShareText(share), text) << text;

  // The store sorts its texts case-insensitively: the keys must come out in
  // numeric order, and a row without a figure below "0 %".
  const std::vector<std::optional<int>> shares = {10000, 9, std::nullopt, 4096, 0, 160, 255, 9700};
  std::vector<std::pair<std::string, std::optional<int>>> keyed;
  for (const auto& share : shares) keyed.emplace_back(ShareSortKey(share), share);
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return LowerAscii(a.first) < LowerAscii(b.first); });
  const std::vector<std::optional<int>> ascending = {std::nullopt, 0, 9, 160, 255, 4096, 9700, 10000};
  for (std::size_t i = 0; i < ascending.size(); ++i) EXPECT_EQ(keyed[i].second, ascending[i]) << i;
}

TEST(RowText, GroupedDecimal) {
  const std::pair<std::uint64_t, const char*> cases[] = {{0, "0"},
                                                         {999, "999"},
                                                         {1000, "1,000"},
                                                         {5120, "5,120"},
                                                         {123456, "123,456"},
                                                         {1234567, "1,234,567"},
                                                         {~0ULL, "18,446,744,073,709,551,615"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(GroupedDecimal(value), text);
}

// A process as the suspect decisions see it.
TProcessFacts Facts(const char* name, std::optional<int> share, std::uint64_t privateBytes = 0,
                    std::uint64_t cpuSeconds = 0) {
  TProcessFacts facts;
  facts.details.path = std::string("C:\\apps\\") + name;
  facts.share = share;
  facts.details.privateBytes = privateBytes;
  facts.details.userTime = cpuSeconds * 10000000;
  return facts;
}

TEST(SuspectLine, NamesTheBusiestAndTheLargest) {
  const std::uint64_t MB = 1 << 20;
  using List = std::vector<TProcessFacts>;
  struct Case {
    List facts;
    const char* line;
  };
  const Case cases[] = {
      {{Facts("explorer.exe", 120, 40 * MB), Facts("chrome.exe", 9700, 5120 * MB)},
       "chrome.exe was using 97 % of the processors when Quellon stopped everything. "
       "Memory: chrome.exe holds 5,120 MB."},
      {{Facts("loop.exe", 9950, 2 * MB), Facts("hog.exe", 10, 1536 * MB + MB / 2)},
       "loop.exe was using 100 % of the processors when Quellon stopped everything. "
       "Memory: hog.exe holds 1,537 MB."},
      // Equal shares: the first listed is named (it is also the first row).
      {{Facts("a.exe", 500), Facts("b.exe", 500)},
       "a.exe was using 5 % of the processors when Quellon stopped everything."},
      // A row without a figure never wins over one with a figure of 0; 49 rounds to 0 %.
      {{Facts("a.exe", std::nullopt, 3 * MB), Facts("b.exe", 49, 100)},
       "No listed process was busy when Quellon stopped everything. Memory: a.exe holds 3 MB."},
      {{Facts("a.exe", 50)}, "a.exe was using 1 % of the processors when Quellon stopped everything."},
      // No figures came (a plain list): no line, whatever the memory.
      {{Facts("a.exe", std::nullopt, 3 * MB)}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SuspectLine(c.facts), c.line);

  const List mixed = {Facts("a", std::nullopt, 0), Facts("b", 3, 7), Facts("c", 9, 5), Facts("d", 9, 7)};
  EXPECT_EQ(BusiestProcess(mixed), 2);
  EXPECT_EQ(LargestProcess(mixed), 1);
  EXPECT_EQ(LargestProcess({Facts("a", 1, 0)}), -1);
}

TEST(SuspectOrder, StrongestFirst) {
  struct Case {
    const char* what;
    std::vector<TProcessFacts> facts;
    std::vector<int> order;
    int marked;
  };
  const Case cases[] = {
      {"busy first, then by share",
       {Facts("idle", 0), Facts("busy", 9700), Facts("some", 120)},
       {1, 2, 0},
       1},
      {"no figure sorts below a 0", {Facts("plain", std::nullopt, 0, 50), Facts("idle", 0)}, {1, 0}, 1},
      {"equal shares: more CPU time first", {Facts("a", 500, 0, 1), Facts("b", 500, 0, 7)}, {1, 0}, 1},
      {"no figures came: CPU time alone, nothing marked",
       {Facts("a", std::nullopt, 0, 3), Facts("b", std::nullopt, 0, 90), Facts("c", std::nullopt, 0, 3)},
       {1, 0, 2},
       -1},
      {"equals keep their order", {Facts("a", 0), Facts("b", 0)}, {0, 1}, 0},
      {"empty", {}, {}, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SuspectOrder(c.facts), c.order) << c.what;
    EXPECT_EQ(MarkedSuspect(c.facts), c.marked) << c.what;
  }
}

TEST(CommandLine, SplitsLikeTheActivationLine) {
  EXPECT_EQ(SplitCommandLine("resume.exe /1;2;3"), (std::vector<std::string>{"resume.exe", "/1;2;3"}));
  EXPECT_EQ(SplitCommandLine("  \"C:\\Program Files\\Q\\RESUME.EXE\"\t/ x  "),
            (std::vector<std::string>{"C:\\Program Files\\Q\\RESUME.EXE", "/", "x"}));
  EXPECT_EQ(SplitCommandLine("a\"b c\"d"), (std::vector<std::string>{"ab cd"}));
  EXPECT_TRUE(SplitCommandLine("   ").empty());
  const auto arguments = SplitCommandLine("resume.exe");
  EXPECT_EQ(ArgumentAt(arguments, 1), "");
}

TEST(CommandLine, RestoreSwitchIsAWholeCaseInsensitiveArgument) {
  EXPECT_TRUE(HasRestoreSwitch(SplitCommandLine("resume.exe /restore")));
  EXPECT_TRUE(HasRestoreSwitch(SplitCommandLine("resume.exe /12 /RESTORE")));
  EXPECT_TRUE(HasRestoreSwitch(SplitCommandLine("/Restore")));  // argument 0 counts too
  EXPECT_FALSE(HasRestoreSwitch(SplitCommandLine("resume.exe /restore2")));
  EXPECT_FALSE(HasRestoreSwitch(SplitCommandLine("resume.exe restore")));
  EXPECT_FALSE(HasRestoreSwitch(SplitCommandLine("resume.exe /1;2")));
  // Only ASCII letters are lowered: a non-ASCII byte never matches.
  EXPECT_EQ(LowerAscii("AbZ\xC4"), "abz\xC4");
}

TEST(RowText, PaddingStatesAndNumbers) {
  EXPECT_EQ(IntToStrPadded(5, 2), "05");
  EXPECT_EQ(IntToStrPadded(123, 2), "123");
  EXPECT_EQ(IntToStrPadded(0, 2), "00");
  EXPECT_EQ(ProcessStateText(0), "Running");
  EXPECT_EQ(ProcessStateText(1), "Suspended");
  EXPECT_EQ(ProcessStateText(2), "Terminated");
  EXPECT_EQ(ProcessStateText(3), "Unknown");
  EXPECT_EQ(ProcessStateText(255), "Unknown");
  EXPECT_EQ(UpperHex(0xABC, 8), "00000ABC");
  EXPECT_EQ(UpperHex(0x123456789ULL, 8), "123456789");
}

TEST(RowText, CpuTime) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {3725, "01:02:05"}, {59, "00:00:59"}, {90061, "01:01:01"}, {0, "00:00:00"}, {86399, "23:59:59"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(CpuTimeText(seconds), text) << seconds;
  // 15 999 999 units of 100 ns each: 1599 + 1599 ms = 3 s, not 3.1999... rounded.
  EXPECT_EQ(CpuSeconds(15999999, 15999999), 3u);
  EXPECT_EQ(CpuSeconds(9999, 9999), 0u);  // each is cut to whole milliseconds first
}

TEST(SuspendedRecord, ColumnTextsAndSortKeys) {
  TProcessFacts facts;
  facts.processId = 0x1A2B;
  facts.share = 9650;
  TProcessDetails& details = facts.details;
  details.path = "C:\\apps\\Victim.exe";
  details.product = "Victim Suite";
  details.company = "Quellon Test Works";
  details.description = "A victim";
  details.kernelTime = 3725ULL * 10000000;
  details.pagefileUsage = 10747904;             // "Mem usage" is the private commit
  details.workingSetSize = 2048 * 1024 + 1023;  // "VM size" the working set; the part below 1 KiB is dropped

  const auto fields = BuildSuspendedRecord(facts, 3);
  EXPECT_EQ(fields, (std::vector<std::string>{"Victim.exe", "97 %", "Victim Suite", "Suspended", "01:02:05",
                                              "10496 K", "2048 K", "A victim", "Quellon Test Works", "6699",
                                              "C:\\apps\\Victim.exe", "25B2", "00000E8D", "0000000000002900",
                                              "0000000000000800", "00001A2B", "00000003"}));
  EXPECT_EQ(static_cast<int>(fields.size()), SuspendedFieldCount());
  const auto row = RowOfRecord(fields);
  EXPECT_EQ(row.caption, "Victim.exe");
  EXPECT_EQ(row.subItems,
            (std::vector<std::string>{"97 %", "Victim Suite", "Suspended", "01:02:05", "10496 K", "2048 K",
                                      "A victim", "Quellon Test Works", "6699", "C:\\apps\\Victim.exe"}));
  // Without a figure the column and its key stay empty.
  facts.share.reset();
  const auto plain = BuildSuspendedRecord(facts, 0);
  EXPECT_EQ(plain[static_cast<std::size_t>(FieldCpuNow)], "");
  EXPECT_EQ(plain[static_cast<std::size_t>(SortFieldOfColumn(FieldCpuNow))], "");
  EXPECT_EQ(RowOfRecord({}).caption, "");  // a short record reads as empty fields
  EXPECT_EQ(RowOfRecord({}).subItems.size(), static_cast<std::size_t>(SuspendedColumnCount() - 1));
}

TEST(SuspendedRecord, NumericColumnsSortByTheirKeys) {
  // "CPU time" shows hours modulo 24, so only its key orders a day-long process first.
  TProcessFacts day, hour;
  day.processId = 9;
  day.details.kernelTime = 90061ULL * 10000000;  // shows 01:01:01
  hour.processId = 10;
  hour.details.kernelTime = 3725ULL * 10000000;  // shows 01:02:05
  const auto dayFields = BuildSuspendedRecord(day, 0);
  const auto hourFields = BuildSuspendedRecord(hour, 1);
  const auto at = [](const std::vector<std::string>& fields, int field) {
    return fields[static_cast<std::size_t>(field)];
  };
  EXPECT_LT(at(dayFields, FieldCpuTime), at(hourFields, FieldCpuTime));
  EXPECT_GT(at(dayFields, SortFieldOfColumn(FieldCpuTime)), at(hourFields, SortFieldOfColumn(FieldCpuTime)));
  EXPECT_LT(at(dayFields, SortFieldOfColumn(FieldPid)),
            at(hourFields, SortFieldOfColumn(FieldPid)));  // 9 < 10
  // The suspects' order sorts by the rank, which no header shows.
  EXPECT_LT(at(dayFields, SortFieldOfColumn(SuspectOrderColumn())),
            at(hourFields, SortFieldOfColumn(SuspectOrderColumn())));
  // Text columns sort by themselves; every key lies past the texts.
  for (int column : {FieldProcess, FieldPath, FieldProduct}) EXPECT_EQ(SortFieldOfColumn(column), column);
  for (int column : {FieldCpuNow, FieldCpuTime, FieldMemUsage, FieldVmSize, FieldPid})
    EXPECT_GE(SortFieldOfColumn(column), SuspendedColumnCount()) << column;
}

TEST(SuspendedColumns, CaptionsInOrder) {
  std::vector<std::string> captions;
  for (const auto& column : SuspendedColumns()) captions.push_back(column.caption);
  EXPECT_EQ(captions,
            (std::vector<std::string>{"Process", "CPU now", "Product", "State", "CPU time", "Mem usage",
                                      "VM size", "Description", "Company", "PID", "Path"}));
  EXPECT_EQ(ColumnIndex("PID"), 9);
  EXPECT_EQ(ColumnIndex("no such column"), -1);
}

TEST(SuspendedRecord, FileNames) {
  EXPECT_EQ(ExtractFileName("C:\\a\\b.exe"), "b.exe");
  EXPECT_EQ(ExtractFileName("C:b.exe"), "b.exe");
  EXPECT_EQ(ExtractFileName("System Idle Process"), "System Idle Process");
  EXPECT_EQ(ExtractFileName("C:\\dir\\"), "");
}

}  // namespace
