// The emergency window over a stand-in system (TFakeProcessSystem) under Wine:
// what Wine cannot show with real processes (their CPU times, a process list
// that fails, an id reused by a younger process), how often a drawn row takes
// the store lock, and clicks that arrive at the wrong time.

#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/contract.h"
#include "columns.h"
#include "detail_reads.h"
#include "fake_process_system.h"
#include "list_items.h"
#include "policy_values.h"
#include "resume/safe_closing.h"
#include "resume/startup.h"
#include "resume/suspend_form.h"
#include "resume/suspended_table.h"
#include "store/db_mutex.h"
#include "store/progress.h"
#include "tests/ui/message_sequence.h"
#include "system/settings.h"
#include "ui/application.h"
#include "ui/controls/button.h"
#include "ui/controls/list_view.h"
#include "ui/controls/memo.h"
#include "units_environment.h"

namespace {

// CPU seconds chosen so that text order, numeric order and the hours shown
// (taken modulo 24) all differ: 90061 s is 1 day 01:01:01.
std::vector<TFakeProcess> FiveProcesses() {
  return {{101, "C:\\apps\\p101.exe", 15},
          {102, "C:\\apps\\p102.exe", 3725},
          {103, "C:\\apps\\p103.exe", 16},
          {104, "C:\\apps\\p104.exe", 90061},
          {105, "C:\\apps\\p105.exe", 59}};
}

std::vector<std::string> Column(TListView* list, int column) {
  std::vector<std::string> texts;
  for (int i = 0; i < ItemCount(list); ++i) texts.push_back(ItemText(list, i, column));
  return texts;
}

class SuspendedTableTest : public testing::Test {
 protected:
  void SetUp() override { OpenSettings(HKEY_CURRENT_USER, quellon::kSettingsKeyPath); }
  void TearDown() override {
    if (form_) form_->Free();
    CloseSettings();
  }
  TSuspendForm* Create(const std::vector<std::int32_t>& pids) { return Create(pids, system_); }
  TSuspendForm* Create(const std::vector<std::int32_t>& pids, TFakeProcessSystem& system) {
    form_ = Application->CreateForm<TSuspendForm>(pids, system);
    return form_;
  }

  TPolicyValuesGuard values_;
  TFakeProcessSystem system_{FiveProcesses()};
  TSuspendForm* form_ = nullptr;
};

TEST_F(SuspendedTableTest, LoadingSortsTheRowsByCpuTimeMostFirst) {
  // 999 runs nowhere and is skipped; the list order is not the CPU order.
  TSuspendForm* form = Create({101, 102, 999, 103, 104, 105});
  ASSERT_EQ(form->Phase(), TWindowPhase::Shown);
  TListView* list = form->ListViewSuspended;
  EXPECT_EQ(Column(list, FieldCpuTime),
            (std::vector<std::string>{"01:01:01", "01:02:05", "00:00:59", "00:00:16", "00:00:15"}));
  EXPECT_EQ(Column(list, FieldPid), (std::vector<std::string>{"104", "102", "105", "103", "101"}));
  EXPECT_EQ(Row(list, 0),
            (std::vector<std::string>{"p104.exe", "", "", "Fake Suite", "Suspended", "01:01:01", "1024 K",
                                      "2048 K", "fake process", "Fake Works", "104", "C:\\apps\\p104.exe"}));
  form->ButtonExit->PerformClick();
  EXPECT_EQ(form->Phase(), TWindowPhase::Closed);
  EXPECT_EQ(system_.resumed.size(), 5u);  // everything listed is woken on the way out
}

// Names, ids, figures and creation times come from the one system-wide reading;
// a path is asked only for a listed process, and the version strings once per
// image path. Without the reading, tool help gives the same rows.
TEST_F(SuspendedTableTest, TheRowsComeFromOneReadingWithAPathAskedOnlyForListedProcesses) {
  for (const bool readingFails : {false, true}) {
    SCOPED_TRACE(readingFails ? "the reading fails: tool help" : "the reading");
    TFakeProcessSystem system(FiveProcesses());
    system.readingFails = readingFails;
    TSuspendForm* form = Create({104, 102, 102, 999}, system);
    ASSERT_EQ(form->Phase(), TWindowPhase::Shown);
    TListView* list = form->ListViewSuspended;
    EXPECT_EQ(Column(list, FieldPid), (std::vector<std::string>{"104", "102", "102"}));
    EXPECT_EQ(Column(list, FieldCpuTime), (std::vector<std::string>{"01:01:01", "01:02:05", "01:02:05"}));
    EXPECT_EQ(Column(list, FieldProcess), (std::vector<std::string>{"p104.exe", "p102.exe", "p102.exe"}));
    EXPECT_EQ(Column(list, FieldProduct), (std::vector<std::string>{"Fake Suite", "Fake Suite", "Fake Suite"}));
    EXPECT_EQ(system.readings, 1);
    EXPECT_EQ(system.listings, readingFails ? 1 : 0);
    // Tool help carries its own paths; the reading only names: then each listed process is asked.
    const std::vector<std::uint32_t> pathsAsked =
        readingFails ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{104, 102, 102};
    EXPECT_EQ(system.pathsAsked, pathsAsked);
    EXPECT_EQ(system.versionsRead, (std::vector<std::string>{"C:\\apps\\p104.exe", "C:\\apps\\p102.exe"}));
    form->ButtonExit->PerformClick();
    form_->Free();
    form_ = nullptr;
  }
}

// The list hears of its rows once, sorted, and paints once with them; the
// window does not paint empty first, and no progress window is made.
TEST_F(SuspendedTableTest, TheListPaintsOnceWithItsRowsBeforeAnyDetailIsRead) {
  auto* form = new TSuspendForm(Application, std::vector<std::int32_t>{101, 102, 103, 104, 105}, system_);
  form_ = form;
  std::vector<std::string> untilFirstRead;
  {
    MessageSequence sequence(form->ListViewSuspended->Handle());
    TDetailReads reads([&](int read) {
      if (read == 1) untilFirstRead = sequence.Entries();
    });
    form->DoCreate();
    EXPECT_EQ(reads.Reads(), 5);
  }
  ASSERT_EQ(form->Phase(), TWindowPhase::Shown);
  const auto count = [&](const std::string& text) {
    return std::count(untilFirstRead.begin(), untilFirstRead.end(), text);
  };
  EXPECT_EQ(count("paint"), 1) << ::testing::PrintToString(untilFirstRead);
  EXPECT_EQ(count("count 5"), 1);
  for (const auto& entry : untilFirstRead) EXPECT_NE(entry.rfind("update", 0), 0u) << entry;
  EXPECT_EQ(ItemText(form->ListViewSuspended, 0, FieldPid), "104");
  EXPECT_EQ(ProgressForm, nullptr);
  form->ButtonExit->PerformClick();
}

TEST_F(SuspendedTableTest, ADrawnRowTakesTheStoreLockOnceAndAChangeDrawsItAnew) {
  TSuspendForm* form = Create({101, 102, 103, 104, 105});
  ASSERT_EQ(form->Phase(), TWindowPhase::Shown);
  TListView* list = form->ListViewSuspended;
  const HWND listWindow = list->Handle();
  // Hidden, the list paints nothing by itself: only the reads below ask for rows.
  ShowWindow(listWindow, SW_HIDE);

  // Each row's first drawing reads its record once (none when the window had
  // already painted it); every later drawing reads nothing.
  for (int item = 0; item < 5; ++item) {
    unsigned long before = DbMutexAcquisitions();
    Row(list, item);  // ten requests, one per cell
    EXPECT_LE(DbMutexAcquisitions() - before, 1u) << "item " << item;
    before = DbMutexAcquisitions();
    Row(list, item);
    EXPECT_EQ(DbMutexAcquisitions() - before, 0u) << "item " << item;
  }

  // A header click re-sorts (by PID, ascending); the records are the same, so
  // their rows are drawn in the new places without reading the store.
  // (The sort itself reads the sort column; only the drawing is counted.)
  list->OnColumnClick(list, FieldPid);
  unsigned long before = DbMutexAcquisitions();
  EXPECT_EQ(Column(list, FieldPid), (std::vector<std::string>{"101", "102", "103", "104", "105"}));
  EXPECT_EQ(DbMutexAcquisitions() - before, 0u);
  list->OnColumnClick(list, FieldPid);  // the same column again: descending
  ShowWindow(listWindow, SW_SHOW);
  before = DbMutexAcquisitions();
  RedrawWindow(listWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_EQ(Column(list, FieldPid), (std::vector<std::string>{"105", "104", "103", "102", "101"}));
  EXPECT_EQ(DbMutexAcquisitions() - before, 0u);

  // Removing rows changes the records: the rest are read again, each once at
  // most (the refresh may have painted them already), and come out in their
  // new places; a stale rendering would show a removed process's row.
  list->SetSelected(ItemOfPid(list, 104), true);
  list->SetSelected(ItemOfPid(list, 102), true);
  form->ButtonTerminate->PerformClick();
  ValidateRect(listWindow, nullptr);
  before = DbMutexAcquisitions();
  RedrawWindow(listWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_LE(DbMutexAcquisitions() - before, 3u);
  before = DbMutexAcquisitions();
  RedrawWindow(listWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_EQ(DbMutexAcquisitions() - before, 0u);
  EXPECT_EQ(Column(list, FieldPid), (std::vector<std::string>{"105", "103", "101"}));
}

TEST_F(SuspendedTableTest, ClicksAndCloseRequestsQueuedWhileLoadingDoNothing) {
  TSuspendForm* form = nullptr;
  int posted = 0;
  system_.onReadUsage = [&](std::uint32_t) {
    if (posted++ > 0 || !SuspendForm) return;
    form = SuspendForm;
    for (TButton* button : {form->ButtonTerminate, form->ButtonResume, form->ButtonExit})
      PostMessageA(button->Handle(), BM_CLICK, 0, 0);
    PostMessageA(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageA(form->Handle(), WM_CLOSE, 0, 0);
  };
  Create({101, 102, 103});
  ASSERT_EQ(form, form_);  // the clicks were queued while the table was gathered
  Application->ProcessMessages();
  EXPECT_EQ(form->Phase(), TWindowPhase::Shown);
  EXPECT_FALSE(form->Closed());
  EXPECT_EQ(ItemCount(form->ListViewSuspended), 3);
  EXPECT_TRUE(system_.terminated.empty());
  EXPECT_TRUE(system_.resumed.empty());

  // The same close request once the window is shown closes it.
  PostMessageA(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Application->ProcessMessages();
  EXPECT_EQ(form->Phase(), TWindowPhase::Closed);
  EXPECT_EQ(system_.resumed.size(), 3u);
}

TEST_F(SuspendedTableTest, AClickQueuedDuringAnActionRunsAfterItNotInsideIt) {
  TSuspendForm* form = Create({101, 102, 103});
  ASSERT_EQ(form->Phase(), TWindowPhase::Shown);
  system_.onTerminate = [&](std::uint32_t) { PostMessageA(form->ButtonResume->Handle(), BM_CLICK, 0, 0); };
  bool inEndProcess = false;
  int resumeClicks = 0;
  int resumeClicksInsideEndProcess = 0;
  const auto endProcess = form->ButtonTerminate->OnClick;
  const auto resume = form->ButtonResume->OnClick;
  form->ButtonTerminate->OnClick = [&](TObject* sender) {
    inEndProcess = true;
    endProcess(sender);
    inEndProcess = false;
  };
  form->ButtonResume->OnClick = [&](TObject* sender) {
    ++resumeClicks;
    if (inEndProcess) ++resumeClicksInsideEndProcess;
    resume(sender);
  };

  TListView* list = form->ListViewSuspended;
  list->SetSelected(ItemOfPid(list, 102), true);
  form->ButtonTerminate->PerformClick();
  EXPECT_EQ(system_.terminated, (std::vector<std::uint32_t>{102}));
  Application->ProcessMessages();
  EXPECT_EQ(resumeClicks, 1);
  EXPECT_EQ(resumeClicksInsideEndProcess, 0);
  EXPECT_TRUE(system_.resumed.empty());  // the removal cleared the selection: nothing to wake
  EXPECT_EQ(ItemCount(list), 2);
}

TEST_F(SuspendedTableTest, AHeaderClickSortsTheNumericColumnsByValue) {
  TSuspendForm* form = Create({101, 102, 103, 104, 105});
  ASSERT_EQ(form->Phase(), TWindowPhase::Shown);
  TListView* list = form->ListViewSuspended;
  // Sorted by CPU time, most first: a click turns it ascending. 90061 s shows
  // 01:01:01, yet it is the most of all and comes last.
  list->OnColumnClick(list, FieldCpuTime);
  EXPECT_EQ(Column(list, FieldPid), (std::vector<std::string>{"101", "103", "105", "102", "104"}));
}

// Names outside the code page reach the list whole: the store keeps them as
// UTF-8 and the list shows them as UTF-16. Sorting stays byte-wise on UTF-8,
// which is the order of the characters' numbers, with only A-Z folded.
TEST_F(SuspendedTableTest, NamesOutsideTheCodePageShowWholeAndSortByCharacter) {
  const std::string folder = "C:\\\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 \xE6\x96\x87\\";  // Cyrillic, CJK
  TFakeProcessSystem system({{201, folder + "\xD0\xAF\xD0\xB1\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBE.exe", 5},  // U+042F...
                             {202, folder + "apple.exe", 4},
                             {203, folder + "\xCE\xA9mega.exe", 3},  // U+03A9
                             {204, folder + "Banana.exe", 2},
                             {205, folder + "\xC3\xA1" "bc.exe", 1}});  // U+00E1
  TSuspendForm* form = Create({201, 202, 203, 204, 205}, system);
  ASSERT_EQ(form->Phase(), TWindowPhase::Shown);
  TListView* list = form->ListViewSuspended;
  const int item = ItemOfPid(list, 201);
  ASSERT_NE(item, -1);
  EXPECT_EQ(ItemText(list, item, FieldProcess), "\xD0\xAF\xD0\xB1\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBE.exe");
  EXPECT_EQ(ItemText(list, item, FieldPath), folder + "\xD0\xAF\xD0\xB1\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBE.exe");
  list->OnColumnClick(list, FieldProcess);
  EXPECT_EQ(Column(list, FieldPid), (std::vector<std::string>{"202", "204", "205", "203", "201"}));
  form->ButtonExit->PerformClick();
}

// Every given id ends accounted for at Exit, or the table says it is not; a
// process under an id that was created after resume started is never touched.
TEST_F(SuspendedTableTest, EveryGivenIdIsAccountedForAtExit) {
  constexpr std::uint64_t kStart = 5000;
  struct Case {
    const char* name;
    std::vector<TFakeProcess> processes;
    bool listFails;
    std::vector<std::uint32_t> refuseWake, ended;
    std::vector<std::string> pidsShown;  // rows after loading, most CPU time first
    const char* memoStart;               // the line above the introduction, or null
    std::vector<std::uint32_t> woken;    // by the close, in order
    bool accounted;
  } cases[] = {
      {"all listed", {{1, "a.exe", 3}, {2, "b.exe", 9}}, false, {}, {}, {"2", "1"}, nullptr, {1, 2}, true},
      // Reused, or QL's own under a clock that stepped back: never touched, never "gone".
      {"id 3 under a process younger than resume",
       {{1, "a.exe", 3}, {3, "new.exe", 1, kStart + 1}},
       false,
       {},
       {},
       {"1"},
       nullptr,
       {1},
       false},
      {"id 3 under a process created at resume's start",
       {{1, "a.exe", 3}, {3, "new.exe", 1, kStart}},
       false,
       {},
       {},
       {"1"},
       nullptr,
       {1},
       false},
      {"the list fails", {{1, "a.exe", 3}, {2, "b.exe", 9}}, true, {}, {}, {}, ListFailedText, {1, 2}, false},
      {"id 2 runs but is missing from the list",
       {{1, "a.exe", 3}, {2, "b.exe", 9, 1, false}},
       false,
       {},
       {},
       {"1"},
       IdsMissingText,
       {1, 2},
       false},
      {"id 2 missing from the list and gone",
       {{1, "a.exe", 3}, {2, "b.exe", 9, 1, false}},
       false,
       {},
       {2},
       {"1"},
       nullptr,
       {1},
       true},
      {"the wake of id 2 fails",
       {{1, "a.exe", 3}, {2, "b.exe", 9}},
       false,
       {2},
       {},
       {"2", "1"},
       nullptr,
       {1},
       false},
      {"id 2 ended after the list was taken",
       {{1, "a.exe", 3}, {2, "b.exe", 9}},
       false,
       {},
       {2},
       {"2", "1"},
       nullptr,
       {1},
       true},
  };
  // Every case holds whether the rows come from the reading or from tool help.
  for (const bool readingFails : {false, true})
  for (auto& c : cases) {
    SCOPED_TRACE(readingFails ? "tool help" : "the reading");
    TFakeProcessSystem system(c.processes);
    system.SetStartedAt(kStart);
    system.listFails = c.listFails;
    system.readingFails = readingFails;
    system.refuseWake = c.refuseWake;
    system.ended = c.ended;  // a listed process that ended still shows: its row goes at the close
    TSuspendForm* form = Create({1, 2, 3}, system);
    ASSERT_EQ(form->Phase(), TWindowPhase::Shown) << c.name;  // nothing missing closes the window
    EXPECT_EQ(Column(form->ListViewSuspended, FieldPid), c.pidsShown) << c.name;
    const std::string memo = form->MemoSuspend->Text();
    EXPECT_EQ(memo.rfind(c.memoStart ? c.memoStart : IntroText, 0), 0u) << c.name;
    form->ButtonExit->PerformClick();
    EXPECT_EQ(form->Phase(), TWindowPhase::Closed) << c.name;
    EXPECT_EQ(system.resumed, c.woken) << c.name;
    EXPECT_TRUE(system.terminated.empty()) << c.name;
    EXPECT_EQ(form->Table().EveryProcessAccounted(), c.accounted) << c.name;
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(SuspendedTableTest, EndProcessActsOnTheProcessOpenedAtLoadingOnly) {
  // Two given ids name the same process; a third is a younger process under a listed id.
  TFakeProcessSystem system({{7, "seven.exe", 5}, {8, "eight.exe", 4, 9000}});
  system.SetStartedAt(5000);
  TSuspendForm* form = Create({7, 8, 7}, system);
  TListView* list = form->ListViewSuspended;
  EXPECT_EQ(Column(list, FieldPid), (std::vector<std::string>{"7", "7"}));
  const std::size_t opens = system.opened.size();
  list->SetSelected(0, true);
  form->ButtonTerminate->PerformClick();
  EXPECT_EQ(system.opened.size(), opens);  // acting opens nothing anew
  EXPECT_EQ(system.terminated, (std::vector<std::uint32_t>{7}));
  ASSERT_EQ(ItemCount(list), 1);
  form->ButtonExit->PerformClick();
  EXPECT_EQ(system.resumed, (std::vector<std::uint32_t>{7}));  // the other row of 7, never 8
}

// End process asks once before it ends a process that Windows marks critical,
// naming each critical one; only Yes ends anything of the selection, and no
// other action or close runs while the question is up.
TEST_F(SuspendedTableTest, EndProcessAsksBeforeEndingACriticalProcess) {
  const std::string one =
      "a.exe is a critical part of Windows. Ending it stops Windows at once, and all unsaved work in every "
      "program is lost. End it anyway?";
  const std::string several =
      "a.exe, c.exe are critical parts of Windows. Ending them stops Windows at once, and all unsaved work in "
      "every program is lost. End them anyway?";
  struct Case {
    const char* name;
    std::vector<std::uint32_t> selected;
    bool answer;
    std::vector<std::string> asked;
    std::vector<std::uint32_t> ended;  // in pid order
  } cases[] = {
      {"an ordinary process", {2}, false, {}, {2}},
      {"a critical process, Yes", {1}, true, {one}, {1}},
      {"a critical process, No", {1}, false, {one}, {}},
      // 4 is another critical a.exe: the name is said once.
      {"two critical names among four rows, Yes", {1, 2, 3, 4}, true, {several}, {1, 2, 3, 4}},
      {"two critical names among four rows, No", {1, 2, 3, 4}, false, {several}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeProcessSystem system(
        {{1, "C:\\w\\a.exe", 40}, {2, "C:\\w\\b.exe", 30}, {3, "C:\\w\\c.exe", 20}, {4, "D:\\a.exe", 10}});
    system.critical = {1, 3, 4};
    TSuspendForm* form = Create({1, 2, 3, 4}, system);
    ASSERT_EQ(form->Phase(), TWindowPhase::Shown);
    std::vector<std::string> asked;
    form->AskToEndCritical = [&](HWND owner, const std::string& question) {
      EXPECT_EQ(owner, form->Handle());
      asked.push_back(question);
      // Clicks and a close request that reach the window while it asks do nothing.
      form->ButtonResume->PerformClick();
      form->ButtonExit->PerformClick();
      SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
      EXPECT_EQ(form->Phase(), TWindowPhase::Shown);
      EXPECT_TRUE(system.resumed.empty());
      return c.answer;
    };
    TListView* list = form->ListViewSuspended;
    for (std::uint32_t pid : c.selected) list->SetSelected(ItemOfPid(list, pid), true);
    form->ButtonTerminate->PerformClick();
    EXPECT_EQ(asked, c.asked);
    std::vector<std::uint32_t> ended = system.terminated;
    std::sort(ended.begin(), ended.end());
    EXPECT_EQ(ended, c.ended);
    if (form->Phase() == TWindowPhase::Shown) {
      EXPECT_EQ(ItemCount(list), 4 - static_cast<int>(c.ended.size()));
    }
    form_->Free();
    form_ = nullptr;
  }
}

// What the real question looked like, seen from a timer inside its message loop.
struct TSeenQuestion {
  HWND owner = nullptr;
  HWND box = nullptr;
  bool topmost = false;
  bool noIsDefault = false;
  std::string text;
  int ticks = 0;
};
TSeenQuestion seenQuestion;

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  if (std::string(className) != "#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

void CALLBACK WatchQuestion(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindMessageBox, reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  if (++seenQuestion.ticks > 1) {
    // Enter did not answer within a few ticks: answer No so the test ends, and fail.
    if (seenQuestion.ticks > 50) PostMessageA(box, WM_COMMAND, IDNO, 0);
    return;
  }
  seenQuestion.box = box;
  seenQuestion.owner = GetWindow(box, GW_OWNER);
  seenQuestion.topmost = (GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  // Wine's message box answers DM_GETDEFID with IDOK whatever its buttons; the
  // default button is the one drawn as such.
  seenQuestion.noIsDefault = (SendDlgItemMessageA(box, IDNO, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
  char text[512] = {};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the message box's text control
  seenQuestion.text = text;
  // The user presses Enter: the default button answers.
  HWND focus = GetFocus();
  PostMessageA(focus ? focus : box, WM_KEYDOWN, VK_RETURN, 0);
}

TEST_F(SuspendedTableTest, TheRealQuestionIsOwnedTopmostAndEnterAnswersNo) {
  TFakeProcessSystem system({{1, "C:\\w\\a.exe", 40}, {2, "C:\\w\\b.exe", 30}});
  system.critical = {1};
  TSuspendForm* form = Create({1, 2}, system);
  ASSERT_EQ(form->Phase(), TWindowPhase::Shown);
  TListView* list = form->ListViewSuspended;
  list->SetSelected(ItemOfPid(list, 1), true);
  seenQuestion = {};
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, WatchQuestion);
  form->ButtonTerminate->PerformClick();
  KillTimer(nullptr, timer);
  EXPECT_EQ(seenQuestion.owner, form->Handle());
  EXPECT_TRUE(seenQuestion.topmost);
  EXPECT_TRUE(seenQuestion.noIsDefault);
  EXPECT_EQ(seenQuestion.text.rfind("a.exe is a critical part of Windows.", 0), 0u) << seenQuestion.text;
  EXPECT_LE(seenQuestion.ticks, 50) << "Enter did not answer the question";
  EXPECT_TRUE(system.terminated.empty());
  EXPECT_EQ(ItemCount(list), 2);
}

// The session ends (log-off, restart, shutdown) while the window is up, while
// its rows are gathered or their details come in, or while the critical
// question waits: the query is answered with yes and changes nothing, nor does
// a cancelled end; the real end wakes every given process the user neither ended nor woke, once, and puts the
// shell back before the message returns (Windows may end resume right after),
// and the window acts on nothing any more, not even on a Yes that comes later.
TEST_F(SuspendedTableTest, TheEndOfTheSessionWakesTheListAndPutsTheShellBackAtOnce) {
  enum class TWhen { Shown, Loading, Filling, Asking };
  struct Case {
    const char* name;
    TWhen when;
    std::vector<std::uint32_t> woken, ended;
  } cases[] = {
      {"window shown, one row ended and one woken before", TWhen::Shown, {1, 2}, {3}},
      {"rows still being gathered", TWhen::Loading, {1, 2, 3}, {}},
      {"rows shown, their details still coming in", TWhen::Filling, {1, 2, 3}, {}},
      {"critical question up, then answered Yes", TWhen::Asking, {1, 2}, {3}},
  };
  const auto endSession = [](BOOL ending) {
    SendMessageA(SuspendForm->Handle(), WM_ENDSESSION, ending, ENDSESSION_LOGOFF);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(TaskMgrPolicy, 0);
    Write(LogoffPolicy, std::nullopt);
    TFakeProcessSystem system({{1, "C:\\w\\a.exe", 40}, {2, "C:\\w\\b.exe", 30}, {3, "C:\\w\\c.exe", 20}});
    system.critical = {1};
    // As Windows sends it from another thread: taken when the window next answers.
    const auto endSessionLater = [] { PostMessageA(SuspendForm->Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF); };
    if (c.when == TWhen::Loading)
      system.onReadUsage = [&](std::uint32_t pid) {
        if (pid == 2) endSessionLater();
      };
    if (c.when == TWhen::Filling)
      system.onReadVersion = [&](const std::string&) {
        if (system.versionsRead.size() == 1) endSessionLater();
      };
    TSuspendForm* form = Create({1, 2, 3}, system);
    Application->ProcessMessages();
    TListView* list = form->ListViewSuspended;
    if (c.when == TWhen::Shown || c.when == TWhen::Asking) {
      ASSERT_EQ(form->Phase(), TWindowPhase::Shown);
      ASSERT_TRUE(form->LockedDown);
      EXPECT_EQ(SendMessageA(form->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
      endSession(FALSE);  // another program refused: the emergency goes on
      EXPECT_EQ(form->Phase(), TWindowPhase::Shown);
      EXPECT_EQ(Read(TaskMgrPolicy), 1u);
      EXPECT_EQ(Read(Guard), 1u);
      EXPECT_TRUE(system.resumed.empty());
      list->SetSelected(ItemOfPid(list, 3), true);
      form->ButtonTerminate->PerformClick();
      ASSERT_EQ(ItemCount(list), 2);
    }
    if (c.when == TWhen::Shown) {
      list->ClearSelection();
      list->SetSelected(ItemOfPid(list, 2), true);
      form->ButtonResume->PerformClick();  // woken once, never again
      ASSERT_EQ(system.resumed, (std::vector<std::uint32_t>{2}));
      endSession(TRUE);
    }
    if (c.when == TWhen::Asking) {
      form->AskToEndCritical = [&](HWND, const std::string&) {
        endSession(TRUE);
        return true;
      };
      list->ClearSelection();
      list->SetSelected(ItemOfPid(list, 1), true);
      form->ButtonTerminate->PerformClick();
    }
    EXPECT_EQ(form->Phase(), TWindowPhase::Closed);
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    EXPECT_TRUE(Application->Terminated());
    std::vector<std::uint32_t> woken = system.resumed;
    std::sort(woken.begin(), woken.end());
    EXPECT_EQ(woken, c.woken);
    EXPECT_EQ(system.terminated, c.ended);
    EXPECT_EQ(Read(TaskMgrPolicy), 0u);
    EXPECT_EQ(Read(LogoffPolicy), 0u);
    EXPECT_EQ(Read(Guard), 0u);

    // Nothing acts afterwards.
    const std::size_t wakes = system.resumed.size();
    for (int i = 0; i < ItemCount(list); ++i) list->SetSelected(i, true);
    form->AskToEndCritical = [](HWND, const std::string&) { return true; };
    for (TButton* button : {form->ButtonTerminate, form->ButtonResume, form->ButtonExit}) button->PerformClick();
    SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(system.resumed.size(), wakes);
    EXPECT_EQ(system.terminated, c.ended);
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    form_->Free();
    form_ = nullptr;
    Application->ResetRun();
  }
}

// One wake per suspension on every way out: a row of an id given twice is
// woken once, and what the end of the session woke is not woken again by a
// second safe closing (a fault on the way out) or by the window's own Exit.
TEST_F(SuspendedTableTest, NothingIsWokenTwiceOnTheWayOut) {
  enum class TAfter { Exit, EndOfSessionThenFault, ResumeThenEndOfSessionThenFault };
  struct Case {
    const char* name;
    std::vector<std::int32_t> given;
    TAfter after;
  } cases[] = {
      {"an id given twice, then Exit", {1, 1, 2}, TAfter::Exit},
      {"the end of the session, then a fault", {1, 2, 3}, TAfter::EndOfSessionThenFault},
      {"one row woken, the end of the session, then a fault", {1, 2, 3}, TAfter::ResumeThenEndOfSessionThenFault},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeProcessSystem system({{1, "C:\\w\\a.exe", 40}, {2, "C:\\w\\b.exe", 30}, {3, "C:\\w\\c.exe", 20}});
    TSafeClosing closing;
    closing.Begin(c.given, system);
    form_ = Application->CreateForm<TSuspendForm>(c.given, system, &closing);
    Application->ProcessMessages();
    ASSERT_EQ(form_->Phase(), TWindowPhase::Shown);
    TListView* list = form_->ListViewSuspended;
    if (c.after == TAfter::Exit) {
      form_->ButtonExit->PerformClick();
      closing.Run();  // as the start-up's way out after the window
    } else {
      if (c.after == TAfter::ResumeThenEndOfSessionThenFault) {
        list->SetSelected(ItemOfPid(list, 2), true);
        form_->ButtonResume->PerformClick();
      }
      SendMessageA(form_->Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
      closing.Run();  // a fault after it: the start-up's safe closing runs again
    }
    std::vector<std::uint32_t> woken = system.resumed;
    std::sort(woken.begin(), woken.end());
    const std::vector<std::uint32_t> once =
        c.after == TAfter::Exit ? std::vector<std::uint32_t>{1, 2} : std::vector<std::uint32_t>{1, 2, 3};
    EXPECT_EQ(woken, once);
    form_->Free();
    form_ = nullptr;
    Application->ResetRun();
  }
}

// The unit start-ups of resume, once for the whole test program.
const auto* const unitsEnvironment = testing::AddGlobalTestEnvironment(new ResumeUnitsEnvironment);

}  // namespace
