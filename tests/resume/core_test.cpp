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
      {"/1234:10001;5:-1;7:;8:x;10:99999999999999999999",
       {{1234, unknown}, {5, unknown}, {7, unknown}, {8, unknown}, {10, unknown}}},
      {"/9:1:2", {{9, 1}}},  // only the first field can be the share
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

TEST(ParseProcessList, WindowFieldsAfterTheShare) {
  using Items = std::vector<TActivationItem>;
  const std::optional<int> unknown;
  const auto window = [](std::string title, int more = 0, bool hung = false) {
    return std::optional<TWindowFacts>(TWindowFacts{std::move(title), more, hung});
  };
  struct Case {
    const char* argument;
    Items expected;
  };
  const Case cases[] = {
      {"/1234:9700:tQuarterly%20report:+2:n;5678:0",
       {{1234, 9700, window("Quarterly report", 2, true)}, {5678, 0}}},
      {"/7:0:t", {{7, 0, window("")}}},                // a window without a title
      {"/7:0:n", {{7, 0, window("", 0, true)}}},       // hung, no title came
      {"/7:tAlone", {{7, unknown, window("Alone")}}},  // no share, still a window
      {"/7::tA", {{7, unknown, window("A")}}},         // an empty share
      {"/7:5:t%C5%81ukasz%E4%B8%AD", {{7, 5, window("\xC5\x81ukasz\xE4\xB8\xAD")}}},
      {"/7:5:ta%09b%0Ac", {{7, 5, window("a b c")}}},      // one line: control characters are blanks
      {"/7:5:n:tA:n:tB", {{7, 5, window("B", 0, true)}}},  // the last of a field counts
      // Damaged fields are ignored; the id, the share and the other fields stand.
      {"/7:5:t%ZZ:n", {{7, 5, window("", 0, true)}}},        // a broken escape
      {"/7:5:t%4", {{7, 5}}},                                // an escape cut short
      {"/7:5:ta b", {{7, 5}}},                               // a byte that should have been escaped
      {"/7:5:t%C5", {{7, 5}}},                               // no UTF-8: a character cut short
      {"/7:5:t%C0%80:n", {{7, 5, window("", 0, true)}}},     // no UTF-8: an overlong form
      {"/7:5:t%ED%A0%80", {{7, 5}}},                         // no UTF-8: a surrogate
      {"/7:5:t%e4%b8%ad", {{7, 5}}},                         // lower-case hex is not QL's
      {"/7:5:+x:+:+123456:ny:x:tA", {{7, 5, window("A")}}},  // bad counts, flag with a value, unknown tag
      {"/7:5:+3", {{7, 5, window("", 3)}}},
      {"/7:5::tA", {{7, 5, window("A")}}},             // an empty field
      {"/0:5:tA;x:tB", {{0, unknown}, {0, unknown}}},  // no readable id: no fields either
      {"/7:5:tA;8:tB;9", {{7, 5, window("A")}, {8, unknown, window("B")}, {9}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseProcessList(c.argument), c.expected) << c.argument;
  EXPECT_EQ(ParsePidList("/1234:9700:tA%20b:+2:n;5678:0:t"), (Pids{1234, 5678}));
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

TEST(RowText, WindowCell) {
  const std::pair<std::optional<TWindowFacts>, const char*> cases[] = {
      {std::nullopt, ""},
      {TWindowFacts{"Quarterly report", 0, false}, "Quarterly report"},
      {TWindowFacts{"Quarterly report", 0, true}, "Quarterly report (Not Responding)"},
      {TWindowFacts{"Report", 2, true}, "Report (Not Responding) (+2)"},
      {TWindowFacts{"Report", 1, false}, "Report (+1)"},
      {TWindowFacts{"", 0, true}, "(Not Responding)"},
      {TWindowFacts{"", 3, false}, "(+3)"},
      {TWindowFacts{"", 0, false}, ""},
  };
  for (const auto& [window, text] : cases) EXPECT_EQ(WindowText(window), text) << text;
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

// The same process with a window QL saw at the hotkey.
TProcessFacts Shown(TProcessFacts facts, const char* title, bool notResponding = false, int more = 0) {
  facts.window = TWindowFacts{title, more, notResponding};
  return facts;
}

TEST(SuspectLine, NamesTheHungTheBusiestAndALargeOne) {
  const std::uint64_t MB = 1 << 20;
  // 8 GB of physical memory: 10 % of it is 819.2 MB.
  const std::uint64_t physical = 8192 * MB;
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
      {{Facts("a.exe", std::nullopt, 900 * MB), Facts("b.exe", 49, 100)},
       "No listed process was busy when Quellon stopped everything. Memory: a.exe holds 900 MB."},
      {{Facts("a.exe", 50)}, "a.exe was using 1 % of the processors when Quellon stopped everything."},
      // Memory below a tenth of the machine's is no suspect; exactly a tenth is.
      {{Facts("winedevice.exe", 50, 10 * MB)},
       "winedevice.exe was using 1 % of the processors when Quellon stopped everything."},
      {{Facts("a.exe", 50, physical / 10 - 1)},
       "a.exe was using 1 % of the processors when Quellon stopped everything."},
      {{Facts("a.exe", 50, physical / 10)},
       "a.exe was using 1 % of the processors when Quellon stopped everything. Memory: a.exe holds 819 MB."},
      // The window that stopped answering comes first, by its title; then the busiest.
      {{Facts("loop.exe", 9700), Shown(Facts("editor.exe", 0), "Quarterly report", true),
        Facts("b.exe", 100)},
       "editor.exe was not responding: its window \"Quarterly report\" had not answered for at least 5 "
       "seconds. "
       "loop.exe was using 97 % of the processors when Quellon stopped everything."},
      // Of two, the one first in the table; an answering window is no suspect.
      {{Shown(Facts("calm.exe", 9000), "Calm"), Shown(Facts("a.exe", 10), "A", true),
        Shown(Facts("b.exe", 300), "B", true)},
       "b.exe was not responding: its window \"B\" had not answered for at least 5 seconds. "
       "calm.exe was using 90 % of the processors when Quellon stopped everything."},
      {{Shown(Facts("x.exe", 0), "", true)},
       "x.exe was not responding: its window had not answered for at least 5 seconds. "
       "No listed process was busy when Quellon stopped everything."},
      // Without shares the hung one is still named; nothing else is.
      {{Shown(Facts("x.exe", std::nullopt, 5000 * MB), "Doc", true)},
       "x.exe was not responding: its window \"Doc\" had not answered for at least 5 seconds."},
      // No figures came (a plain list): no line, whatever the memory.
      {{Facts("a.exe", std::nullopt, 3000 * MB)}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SuspectLine(c.facts, physical), c.line);
  // Physical memory unknown: no memory suspect at all.
  EXPECT_EQ(SuspectLine({Facts("a.exe", 50, 5000 * MB)}, 0),
            "a.exe was using 1 % of the processors when Quellon stopped everything.");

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
      {"not responding first, whatever its share",
       {Facts("busy", 9700), Shown(Facts("hung", 0), "H", true), Shown(Facts("shown", 200), "S")},
       {1, 0, 2},
       1},
      {"not responding among themselves by share, then CPU time",
       {Shown(Facts("h1", 10, 0, 1), "", true), Shown(Facts("h2", 500), "", true),
        Shown(Facts("h3", 10, 0, 9), "", true), Facts("busy", 9000)},
       {1, 2, 0, 3},
       1},
      {"not responding without figures is still marked",
       {Facts("a", std::nullopt, 0, 90), Shown(Facts("hung", std::nullopt), "H", true)},
       {1, 0},
       1},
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
  facts.window = TWindowFacts{"Quarterly report", 1, true};
  TProcessDetails& details = facts.details;
  details.path = "C:\\apps\\Victim.exe";
  details.product = "Victim Suite";
  details.company = "Quellon Test Works";
  details.description = "A victim";
  details.kernelTime = 3725ULL * 10000000;
  details.pagefileUsage = 10747904;             // "Mem usage" is the private commit
  details.workingSetSize = 2048 * 1024 + 1023;  // "VM size" the working set; the part below 1 KiB is dropped

  const auto fields = BuildSuspendedRecord(facts, 3);
  EXPECT_EQ(fields, (std::vector<std::string>{"Victim.exe", "97 %", "Quarterly report (Not Responding) (+1)",
                                              "Victim Suite", "Suspended", "01:02:05", "10496 K", "2048 K",
                                              "A victim", "Quellon Test Works", "6699",
                                              "C:\\apps\\Victim.exe", "25B2", "00000E8D", "0000000000002900",
                                              "0000000000000800", "00001A2B", "00000003"}));
  EXPECT_EQ(static_cast<int>(fields.size()), SuspendedFieldCount());
  const auto row = RowOfRecord(fields);
  EXPECT_EQ(row.caption, "Victim.exe");
  EXPECT_EQ(row.subItems,
            (std::vector<std::string>{"97 %", "Quarterly report (Not Responding) (+1)", "Victim Suite",
                                      "Suspended", "01:02:05", "10496 K", "2048 K", "A victim",
                                      "Quellon Test Works", "6699", "C:\\apps\\Victim.exe"}));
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
            (std::vector<std::string>{"Process", "CPU now", "Window", "Product", "State", "CPU time",
                                      "Mem usage", "VM size", "Description", "Company", "PID", "Path"}));
  EXPECT_EQ(ColumnIndex("PID"), 10);
  EXPECT_EQ(ColumnIndex("no such column"), -1);
}

TEST(SuspendedRecord, FileNames) {
  EXPECT_EQ(ExtractFileName("C:\\a\\b.exe"), "b.exe");
  EXPECT_EQ(ExtractFileName("C:b.exe"), "b.exe");
  EXPECT_EQ(ExtractFileName("System Idle Process"), "System Idle Process");
  EXPECT_EQ(ExtractFileName("C:\\dir\\"), "");
}

}  // namespace
