// The emergency window and its table in the test's own process under Wine:
// real victim processes, the real list view, the real registry.

#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "base/contract.h"
#include "columns.h"
#include "detail_reads.h"
#include "list_items.h"
#include "tests/ui/message_sequence.h"
#include "policy_values.h"
#include "resume/pid_list.h"
#include "resume/startup.h"
#include "resume/suspend_form.h"
#include "resume/suspended_table.h"
#include "resume_start.h"
#include "store/mok_db.h"
#include "store/mok_db_view.h"
#include "system/entry_points.h"
#include "system/settings.h"
#include "ui/application.h"
#include "ui/controls/button.h"
#include "ui/controls/list_view.h"
#include "ui/controls/memo.h"
#include "units_environment.h"
#include "victims.h"

namespace {

// NtResumeProcess as resume binds it, counted; the window's visibility at the first call.
int resumeCalls = 0;
// Stays -1 until a first resume call finds a window; then 0 for hidden and 1 for visible. A test
// that expects 0 therefore also proves that a process was resumed while the window object existed.
int visibleAtFirstResume = -1;

// Passes the call on to the real function, so the victims do wake and a test can check both the
// count and the heartbeat. The real address is taken straight from ntdll, not through the
// installed resolver, which would hand back this same function.
LONG NTAPI CountingNtResumeProcess(HANDLE process) {
  using TNtResumeProcess = LONG(NTAPI*)(HANDLE);
  static const auto real = reinterpret_cast<TNtResumeProcess>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtResumeProcess")));
  // The old value of the counter is tested, so only the first call after a reset looks at the
  // window; later calls just count.
  if (resumeCalls++ == 0 && SuspendForm)
    visibleAtFirstResume = IsWindowVisible(SuspendForm->Handle()) ? 1 : 0;
  return real(process);
}

// Replaces one entry point and leaves the others to the system resolver. The tests that count
// install it before they create the window.
FARPROC CountingResolver(const char* module, const char* name) {
  if (std::string(name) == "NtResumeProcess")
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(CountingNtResumeProcess));
  return SystemEntryResolver(module, name);
}

// The ids from the top row down, as shown. Comparing two of these results tells whether the rows
// kept their order.
std::vector<std::string> PidColumn(TListView* list) {
  std::vector<std::string> pids;
  for (int i = 0; i < ItemCount(list); ++i) pids.push_back(ItemText(list, i, FieldPid));
  return pids;
}

// GoogleTest builds the fixture before SetUp and destroys it after TearDown. So values_ has
// cleared the policy values before the settings open, and puts the user's own back only after the
// window is freed and whatever its closing wrote is done.
class SuspendFormTest : public testing::Test {
 protected:
  void SetUp() override {
    OpenSettings(HKEY_CURRENT_USER, quellon::kSettingsKeyPath);
    EveryProcessCountsAsListed();
    // The counters are globals shared by the tests in this program, so each test has to start them
    // afresh.
    resumeCalls = 0;
    visibleAtFirstResume = -1;
  }
  void TearDown() override {
    // The window goes first, while the resolver and the settings it worked with are still in
    // place. A test that frees its window itself must set form_ to null or to a new window, or it
    // would be freed twice here.
    if (form_) form_->Free();
    SetEntryResolver(nullptr);
    CloseSettings();
  }
  // Remembers only the newest window for TearDown. A test that opens a second one has to free the
  // first itself.
  TSuspendForm* Create(const std::string& pidList) {
    form_ = Application->CreateForm<TSuspendForm>(ParsePidList(pidList));
    return form_;
  }
  // With QL's shares ("pid:share;...").
  TSuspendForm* CreateWithShares(const std::string& processList) {
    form_ = Application->CreateForm<TSuspendForm>(ParseProcessList(processList));
    return form_;
  }

  TPolicyValuesGuard values_;
  TSuspendForm* form_ = nullptr;
};

TEST_F(SuspendFormTest, ListsTheRunningListedProcessesFullScreenAndOnTop) {
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe"), plain("victim_plain.exe");
  for (auto* victim : {&alpha, &beta, &plain}) ASSERT_TRUE(victim->Suspend());
  // 999999 runs nowhere: skipped without a message.
  TSuspendForm* form = Create(PidList({alpha.Pid(), beta.Pid(), 999999, plain.Pid()}));

  // Four ids were given and one of them runs nowhere, so the table and the list must both hold
  // three rows.
  EXPECT_TRUE(form->Table().ListGiven());
  ASSERT_EQ(form->Phase(), TWindowPhase::Shown);
  EXPECT_EQ(form->Table().RecordCount(), 3);
  TListView* list = form->ListViewSuspended;
  ASSERT_EQ(ItemCount(list), 3);

  // Rows are looked up by process id, because this test does not rely on the order a list without
  // shares is shown in.
  const auto alphaRow = Row(list, ItemOfPid(list, alpha.Pid()));
  EXPECT_EQ(alphaRow[FieldProcess], "victim_alpha.exe");
  EXPECT_EQ(alphaRow[FieldCpuNow], "");  // a plain list carries no figures
  EXPECT_EQ(alphaRow[FieldProduct], "Alpha Suite");
  EXPECT_EQ(alphaRow[FieldState], "Suspended");
  EXPECT_TRUE(std::regex_match(alphaRow[FieldCpuTime], std::regex(R"(\d\d:\d\d:\d\d)")))
      << alphaRow[FieldCpuTime];
  // The figures differ from run to run, so only their form is checked. The first digit must not be
  // 0, which makes "0 K", a figure that was not read, fail.
  EXPECT_TRUE(std::regex_match(alphaRow[FieldMemUsage], std::regex(R"([1-9]\d* K)")))
      << alphaRow[FieldMemUsage];
  EXPECT_TRUE(std::regex_match(alphaRow[FieldVmSize], std::regex(R"([1-9]\d* K)"))) << alphaRow[FieldVmSize];
  EXPECT_EQ(alphaRow[FieldDescription], "Alpha heartbeat victim");
  EXPECT_EQ(alphaRow[FieldCompany], "Alpha Works Ltd");
  EXPECT_EQ(alphaRow[FieldPath], TestFolder() + "victim_alpha.exe");
  const auto plainRow = Row(list, ItemOfPid(list, plain.Pid()));
  EXPECT_EQ(plainRow[FieldProduct], "");
  EXPECT_EQ(plainRow[FieldDescription], ";;");  // no version information
  EXPECT_EQ(plainRow[FieldCompany], "");

  LVITEMA lvi{};
  lvi.mask = LVIF_IMAGE;
  lvi.iItem = 0;
  SendMessageA(list->Handle(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&lvi));
  EXPECT_GE(lvi.iImage, 0);

  // The list shows the column table as it is, and nothing more.
  const auto columns = SuspendedColumns();
  EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(list->Handle())), SuspendedColumnCount());
  for (int i = 0; i < SuspendedColumnCount(); ++i) {
    char caption[64] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = caption;
    column.cchTextMax = sizeof caption;
    ASSERT_TRUE(SendMessageA(list->Handle(), LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column)));
    const TSuspendedColumn& expected = columns[static_cast<std::size_t>(i)];
    EXPECT_STREQ(caption, expected.caption);
    EXPECT_EQ(column.cx, expected.width) << caption;
    // The format field can carry other flags beside the alignment, so it is masked before the
    // comparison.
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK,
              expected.alignment == TColumnAlignment::Right ? LVCFMT_RIGHT : LVCFMT_LEFT)
        << caption;
  }

  HWND window = form->Handle();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN));
  // WS_CAPTION is made of two style bits, the border and the dialog frame. Comparing the masked
  // value with 0 demands that neither is set.
  EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE) & WS_CAPTION, 0);

  char handle[32] = {};
  DWORD size = sizeof handle;
  // The window's handle is stored as decimal text, not as a number, and the type filter refuses
  // any other kind of value. The fixture deleted this value before the test, so what is read here
  // was written by this window.
  RegGetValueA(HKEY_CURRENT_USER, quellon::kSettingsKeyPath, "Handle", RRF_RT_REG_SZ, nullptr, handle, &size);
  EXPECT_EQ(std::string(handle), std::to_string(reinterpret_cast<std::uintptr_t>(window)));

  char memo[2048] = {};
  GetWindowTextA(form->MemoSuspend->Handle(), memo, sizeof memo);
  EXPECT_STREQ(memo, IntroText);
  // Showing the list wakes nobody: the victims stay suspended until a button acts on them.
  for (auto* victim : {&alpha, &beta, &plain}) EXPECT_FALSE(victim->Beating(300));
}

TEST_F(SuspendFormTest, TheRowsComeBeforeTheirDetailsWhichFillTheSameRowsInPlace) {
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe"), plain("victim_plain.exe");
  for (auto* victim : {&alpha, &beta, &plain}) ASSERT_TRUE(victim->Suspend());
  // Shares are in hundredths of a percent: 2500 shows as "25 %", 7000 as "70 %" and 500 as "5 %".
  // They are given out of order on purpose, because the rows must come sorted by falling share:
  // beta, alpha, plain.
  const std::string list = std::to_string(alpha.Pid()) + ":2500;" + std::to_string(beta.Pid()) + ":7000;" +
                           std::to_string(plain.Pid()) + ":500";
  std::vector<std::vector<std::string>> firstRows;
  std::vector<std::string> orderWhileComing;
  bool visibleAtFirstRead = false;
  std::unique_ptr<MessageSequence> sequence;
  // Runs at each read of details, which happens while the window is still being created. That is
  // why it goes through the global SuspendForm: the local form has no value yet. Only the first
  // read takes the snapshot, when no details can have arrived.
  TDetailReads reads([&](int read) {
    if (read != 1) return;
    TListView* view = SuspendForm->ListViewSuspended;
    visibleAtFirstRead = IsWindowVisible(SuspendForm->Handle()) != FALSE;
    for (int i = 0; i < ItemCount(view); ++i) firstRows.push_back(Row(view, i));
    orderWhileComing = PidColumn(view);
    view->SetSelected(1, true);  // the user picks a row while the details come
    // Attached after the selection is made, so the recording holds just what the list is sent
    // while the details are filled in.
    sequence = std::make_unique<MessageSequence>(view->Handle());
  });
  TSuspendForm* form = CreateWithShares(list);
  ASSERT_EQ(form->Phase(), TWindowPhase::Shown);
  TListView* view = form->ListViewSuspended;

  // Every row, with its name, id, figures and QL's share, was on screen before
  // the first version string was read; the details were empty, not ";;".
  EXPECT_TRUE(visibleAtFirstRead);
  // Must hold before the loop below indexes three rows; an empty snapshot would mean that the
  // callback did not run or saw no rows.
  ASSERT_EQ(firstRows.size(), 3u);
  EXPECT_EQ(orderWhileComing, (std::vector<std::string>{std::to_string(beta.Pid()), std::to_string(alpha.Pid()),
                                                        std::to_string(plain.Pid())}));
  const std::pair<const TVictim*, const char*> expected[] = {
      {&beta, "70 %"}, {&alpha, "25 %"}, {&plain, "5 %"}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& row = firstRows[i];
    EXPECT_EQ(row[FieldPid], std::to_string(expected[i].first->Pid()));
    EXPECT_EQ(row[FieldCpuNow], expected[i].second);
    EXPECT_EQ(row[FieldState], "Suspended");
    EXPECT_TRUE(std::regex_match(row[FieldMemUsage], std::regex(R"([1-9]\d* K)"))) << row[FieldMemUsage];
    EXPECT_EQ(row[FieldPath].find('\\') != std::string::npos, true) << row[FieldPath];
    EXPECT_EQ(row[FieldProduct], "");
    EXPECT_EQ(row[FieldDescription], "");
    EXPECT_EQ(row[FieldCompany], "");
  }
  EXPECT_EQ(firstRows[0][FieldProcess], "victim_beta.exe");

  // Then the details, into the same rows: the order and the pick stay, and the
  // list was never told a new count (no reload).
  EXPECT_EQ(reads.Reads(), 3);
  EXPECT_EQ(PidColumn(view), orderWhileComing);
  EXPECT_EQ(view->Selected(), 1);
  // Searching on from row 1 finds no further selected row, so the user's pick has neither moved
  // down nor spread.
  EXPECT_EQ(view->GetNextItem(1, LVNI_SELECTED), -1);
  const auto alphaRow = Row(view, ItemOfPid(view, alpha.Pid()));
  EXPECT_EQ(alphaRow[FieldProduct], "Alpha Suite");
  EXPECT_EQ(alphaRow[FieldCompany], "Alpha Works Ltd");
  EXPECT_EQ(Row(view, ItemOfPid(view, plain.Pid()))[FieldDescription], ";;");
  EXPECT_EQ(Row(view, ItemOfPid(view, beta.Pid()))[FieldCpuNow], "70 %");
  ASSERT_TRUE(sequence);
  for (const auto& entry : sequence->Entries()) {
    // A search that may match only at position 0 tests for a prefix: an entry that begins with
    // "count" would mean that the list was given a new item count.
    EXPECT_NE(entry.rfind("count", 0), 0u) << entry;
    EXPECT_NE(entry, "delete-all");
  }
  sequence.reset();
  form->ButtonExit->PerformClick();
}

TEST_F(SuspendFormTest, EndProcessAndExitWorkWhileTheDetailsAreStillComing) {
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe"), gamma("victim_gamma.exe"),
      plain("victim_plain.exe");
  for (auto* victim : {&alpha, &beta, &gamma, &plain}) ASSERT_TRUE(victim->Suspend());
  bool alphaEndedBetweenRows = false;
  bool detailsPendingAtExit = false;
  TDetailReads reads([&](int read) {
    TSuspendForm* form = SuspendForm;
    TListView* view = form->ListViewSuspended;
    // The click is posted, not sent, so it can be handled only after this callback returns and the
    // window takes messages between two reads. The second read then finds alpha ended and its row
    // gone, which proves that those messages are handled in between.
    if (read == 1) {
      // Clicked like a user would: the click waits in the queue for the next answer.
      view->SetSelected(ItemOfPid(view, alpha.Pid()), true);
      PostMessageA(form->ButtonTerminate->Handle(), BM_CLICK, 0, 0);
    } else if (read == 2) {
      DWORD exitCode = 99;
      alphaEndedBetweenRows = alpha.Ends(5000, exitCode) && ItemOfPid(view, alpha.Pid()) == -1;
      // Noted here because the filling is over by the time Create returns. It shows that Exit was
      // clicked with work still left, so the read count below really tests an early stop.
      detailsPendingAtExit = form->Table().DetailsPending();
      PostMessageA(form->ButtonExit->Handle(), BM_CLICK, 0, 0);
    }
  });
  TSuspendForm* form = Create(PidList({alpha.Pid(), beta.Pid(), gamma.Pid(), plain.Pid()}));

  EXPECT_TRUE(alphaEndedBetweenRows);
  EXPECT_TRUE(detailsPendingAtExit);
  // Exit ended the filling: no row was read after it, the rest are awake.
  EXPECT_EQ(reads.Reads(), 2);
  EXPECT_EQ(form->Phase(), TWindowPhase::Closed);
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
  for (auto* victim : {&beta, &gamma, &plain}) EXPECT_TRUE(victim->Beating()) << victim->Pid();
  EXPECT_EQ(Read(Guard), 0u);
}

TEST_F(SuspendFormTest, ResumeUndoesOneSuspensionPerSelectedProcessAndDropsItsRows) {
  // Has to come before the window is created, so that the entry point is already replaced when the
  // window's code asks for it.
  SetEntryResolver(CountingResolver);
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe"), gamma("victim_gamma.exe");
  for (auto* victim : {&alpha, &beta, &gamma}) ASSERT_TRUE(victim->Suspend());
  // gamma was suspended once more by someone else before the sweep: one wake
  // undoes the sweep's suspension only, and gamma stays as it was.
  ASSERT_TRUE(gamma.Suspend());
  TSuspendForm* form = Create(PidList({alpha.Pid(), beta.Pid(), gamma.Pid()}));
  TListView* list = form->ListViewSuspended;
  list->SetSelected(ItemOfPid(list, beta.Pid()), true);
  list->SetSelected(ItemOfPid(list, gamma.Pid()), true);
  form->ButtonResume->PerformClick();

  // One call for each selected process. Beta's suspend count goes from 1 to 0 and it runs; gamma's
  // goes from 2 to 1 and it stays still. Both rows leave the list all the same, since the sweep's
  // own suspension is undone for both.
  EXPECT_EQ(resumeCalls, 2);
  EXPECT_TRUE(beta.Beating());
  EXPECT_FALSE(gamma.Beating(300));
  EXPECT_FALSE(alpha.Beating(300));
  EXPECT_EQ(form->Table().RecordCount(), 1);
  EXPECT_EQ(ItemCount(list), 1);
  EXPECT_EQ(ItemOfPid(list, beta.Pid()), -1);
  EXPECT_EQ(ItemOfPid(list, gamma.Pid()), -1);
  EXPECT_NE(ItemOfPid(list, alpha.Pid()), -1);
  // One row is left, so the window stays open and both buttons can be used again.
  EXPECT_FALSE(form->Closed());
  EXPECT_TRUE(IsWindowEnabled(form->ButtonTerminate->Handle()));
  EXPECT_TRUE(IsWindowEnabled(form->ButtonResume->Handle()));
  for (int i = 0; i < ItemCount(list); ++i) EXPECT_EQ(ItemText(list, i, FieldState), "Suspended");
}

TEST_F(SuspendFormTest, EndProcessActsOnTheSelectionOnlyAndTheLastRowClosesTheWindow) {
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe");
  for (auto* victim : {&alpha, &beta}) ASSERT_TRUE(victim->Suspend());
  TSuspendForm* form = Create(PidList({alpha.Pid(), beta.Pid()}));
  TListView* list = form->ListViewSuspended;

  form->ButtonTerminate->PerformClick();  // nothing selected: nothing happens
  DWORD exitCode = 99;
  // Ends reports whether the process ended within the wait, so false after a short wait means that
  // the click did no harm.
  EXPECT_FALSE(alpha.Ends(200, exitCode));
  EXPECT_EQ(form->Table().RecordCount(), 2);

  list->SetSelected(ItemOfPid(list, alpha.Pid()), true);
  form->ButtonTerminate->PerformClick();
  ASSERT_TRUE(alpha.Ends(5000, exitCode));
  // The variable started at 99, so 0 is the code the process really ended with and not a leftover.
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(ItemCount(list), 1);
  EXPECT_FALSE(form->Closed());

  list->SetSelected(ItemOfPid(list, beta.Pid()), true);
  form->ButtonTerminate->PerformClick();
  ASSERT_TRUE(beta.Ends(5000, exitCode));
  // Nobody pressed Exit: taking out the last row closes the window by itself, and the cleared
  // guard shows that the restore ran as well.
  EXPECT_TRUE(form->Closed());
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
  EXPECT_EQ(Read(Guard), 0u);
}

TEST_F(SuspendFormTest, ASecondEndProcessEndsNothingTheUserDidNotPick) {
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe"), gamma("victim_gamma.exe"),
      plain("victim_plain.exe");
  for (auto* victim : {&alpha, &beta, &gamma, &plain}) ASSERT_TRUE(victim->Suspend());
  TSuspendForm* form = Create(PidList({alpha.Pid(), beta.Pid(), gamma.Pid(), plain.Pid()}));
  TListView* list = form->ListViewSuspended;
  ASSERT_EQ(ItemCount(list), 4);
  // The two top rows, with two rows below them that move up into their places.
  const DWORD picked[] = {static_cast<DWORD>(std::stoul(ItemText(list, 0, FieldPid))),
                          static_cast<DWORD>(std::stoul(ItemText(list, 1, FieldPid)))};
  list->SetSelected(0, true);
  list->SetSelected(1, true);
  form->ButtonTerminate->PerformClick();
  ASSERT_EQ(ItemCount(list), 2);
  // Of rows 0 to 3 the first two go, and the old rows 2 and 3 become 0 and 1. A selection kept by
  // position would now cover them, and the next click would end two processes that the user never
  // chose. The focus has to be dropped as well.
  EXPECT_EQ(list->Selected(), -1);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_FOCUSED), -1);

  form->ButtonTerminate->PerformClick();  // right after the first: nothing is picked now
  EXPECT_EQ(ItemCount(list), 2);
  for (auto* victim : {&alpha, &beta, &gamma, &plain}) {
    DWORD exitCode = 99;
    const bool wasPicked = victim->Pid() == picked[0] || victim->Pid() == picked[1];
    // One comparison covers both outcomes: the picked processes must end within the long wait, and
    // the others must still run after the short one.
    EXPECT_EQ(victim->Ends(wasPicked ? 5000 : 300, exitCode), wasPicked) << victim->Pid();
  }
  form->ButtonExit->PerformClick();  // the rest are woken and the taskbar comes back
}

TEST_F(SuspendFormTest, FirstActivationLocksDownAndExitRestoresHidesThenResumesTheRest) {
  SetEntryResolver(CountingResolver);
  // A taskbar on this desktop: hidden while the window is up, shown again after.
  HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
  HWND ownTaskbar = nullptr;
  if (!taskbar) {
    WNDCLASSA trayClass{};
    trayClass.lpfnWndProc = DefWindowProcA;
    trayClass.lpszClassName = "Shell_TrayWnd";
    trayClass.hInstance = GetModuleHandleA(nullptr);
    RegisterClassA(&trayClass);
    taskbar = ownTaskbar = CreateWindowExA(WS_EX_TOOLWINDOW, "Shell_TrayWnd", "", WS_POPUP | WS_VISIBLE, 0,
                                           980, 300, 40, nullptr, nullptr, trayClass.hInstance, nullptr);
  }
  ASSERT_TRUE(IsWindowVisible(taskbar));
  // The user forbids the task manager but has no value for logoff. After the restore the first
  // must be 1 again and the second 0, which tells the saved values from a plain reset.
  Write(TaskMgrPolicy, 1);  // the user's own value

  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe");
  for (auto* victim : {&alpha, &beta}) ASSERT_TRUE(victim->Suspend());
  TSuspendForm* form = Create(PidList({alpha.Pid(), beta.Pid()}));
  // The lockdown is tied to the window's activation, so pending messages are handled before its
  // effects are checked.
  Application->ProcessMessages();
  ASSERT_TRUE(form->LockedDown);
  EXPECT_EQ(Read(TaskMgrPolicy), 1u);
  EXPECT_EQ(Read(LogoffPolicy), 1u);
  EXPECT_EQ(Read(Guard), 1u);
  EXPECT_FALSE(IsWindowVisible(taskbar));
  // Alt+Tab and the others are taken.
  EXPECT_FALSE(RegisterHotKey(nullptr, 1, MOD_ALT, VK_TAB));
  EXPECT_FALSE(RegisterHotKey(nullptr, 2, MOD_WIN, 'D'));
  EXPECT_FALSE(RegisterHotKey(nullptr, 3, MOD_CONTROL | MOD_SHIFT, VK_ESCAPE));

  // A second activation does not lock down again.
  Write(LogoffPolicy, 5);
  form->FormActivate(form);
  EXPECT_EQ(Read(LogoffPolicy), 5u);
  Write(LogoffPolicy, 1);

  form->ButtonExit->PerformClick();
  EXPECT_TRUE(form->Closed());
  // The window must be gone before the first process wakes. A value of -1 would fail too, since it
  // would mean that no resume was seen.
  EXPECT_EQ(visibleAtFirstResume, 0);  // hidden before anything is resumed
  EXPECT_EQ(resumeCalls, 2);  // one per process the sweep suspended
  EXPECT_TRUE(alpha.Beating());
  EXPECT_TRUE(beta.Beating());
  EXPECT_EQ(form->Table().RecordCount(), 0);
  EXPECT_EQ(Read(TaskMgrPolicy), 1u);  // back to the user's value
  EXPECT_EQ(Read(LogoffPolicy), 0u);
  EXPECT_EQ(Read(Guard), 0u);
  Application->ProcessMessages();
  EXPECT_TRUE(IsWindowVisible(taskbar));
  if (ownTaskbar) DestroyWindow(ownTaskbar);
}

TEST_F(SuspendFormTest, NoListOrOnlyEndedProcessesShowNothingButStillRestore) {
  Write(TaskMgrPolicy, 1);
  Write(SavedTaskMgr, 0);
  Write(Guard, 1);
  TSuspendForm* form = Create("/");
  EXPECT_FALSE(form->Table().ListGiven());
  EXPECT_EQ(form->Phase(), TWindowPhase::Closed);
  EXPECT_TRUE(form->Closed());
  EXPECT_FALSE(form->LockedDown);
  EXPECT_EQ(Read(TaskMgrPolicy), 0u);  // the closing steps restored
  EXPECT_EQ(Read(Guard), 0u);
  // form_ still points to the freed window until the next Create. No ASSERT may stand in between,
  // because leaving the test there would make TearDown free it again.
  form->Free();

  DWORD ended;
  {
    // The victim lives only inside this block. The test counts on its id naming no running process
    // afterwards, so the list below is given but holds nothing that can be shown.
    TVictim gone("victim_plain.exe");
    ended = gone.Pid();
  }
  // The guard is 0 by now and the saved copy is still 0 from above. The 1 written here turns into
  // 0 only if the closing steps restore without a pending lockdown.
  Write(TaskMgrPolicy, 1);
  form_ = Create(PidList({ended, 999999}));
  EXPECT_TRUE(form_->Table().ListGiven());
  EXPECT_EQ(form_->Phase(), TWindowPhase::Closed);
  EXPECT_FALSE(form_->LockedDown);  // never shown, so never activated
  EXPECT_FALSE(IsWindowVisible(form_->Handle()));
  EXPECT_EQ(Read(TaskMgrPolicy), 0u);
}

// The control that has the keyboard focus, as the system reports it.
HWND KeyboardFocus() {
  GUITHREADINFO info{};
  // The call needs the size filled in. If it fails, info stays zeroed and the result is null,
  // which matches no control.
  info.cbSize = sizeof(info);
  GetGUIThreadInfo(GetCurrentThreadId(), &info);
  return info.hwndFocus;
}

// A key as typed into the control that has the focus (Shift held or not),
// through the application's dialog navigation.
void Type(WORD key, bool shift = false) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // The high bit, 0x80, marks a key as held. Dialog navigation asks for the key state to tell
  // Shift+Tab from Tab, so Shift must stay set until the posted message has been handled and be
  // released only after that.
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
  PostMessageA(GetFocus(), WM_KEYDOWN, key, 1);
  Application->ProcessMessages();
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
}

TEST_F(SuspendFormTest, TheKeysStartInTheListWithNoRowSelectedAndTabGoesRoundListAndButtons) {
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe");
  for (auto* victim : {&alpha, &beta}) ASSERT_TRUE(victim->Suspend());
  TSuspendForm* form = Create(PidList({alpha.Pid(), beta.Pid()}));
  Application->ProcessMessages();
  HWND list = form->ListViewSuspended->Handle();
  EXPECT_EQ(KeyboardFocus(), list);
  EXPECT_EQ(form->ListViewSuspended->Selected(), -1);

  // Each step starts from the control that the last one reached, so the order matters. The fourth
  // Tab comes back to the list, which shows that the introduction text is not a stop on the way.
  const HWND forward[] = {form->ButtonTerminate->Handle(), form->ButtonResume->Handle(),
                          form->ButtonExit->Handle(), list};
  for (HWND expected : forward) {
    Type(VK_TAB);
    EXPECT_EQ(KeyboardFocus(), expected);
  }
  const HWND backward[] = {form->ButtonExit->Handle(), form->ButtonResume->Handle(),
                           form->ButtonTerminate->Handle(), list};
  for (HWND expected : backward) {
    Type(VK_TAB, true);
    EXPECT_EQ(KeyboardFocus(), expected);
  }
  // The introduction never keeps the focus; going round selects no row.
  form->MemoSuspend->SetFocus();
  Application->ProcessMessages();
  EXPECT_EQ(KeyboardFocus(), form->ButtonTerminate->Handle());
  EXPECT_EQ(form->ListViewSuspended->Selected(), -1);
  EXPECT_EQ(form->Table().RecordCount(), 2);
}

TEST_F(SuspendFormTest, DeleteEndsTheSelectedProcessOnlyAndEnterPressesTheFocusedButton) {
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe"), gamma("victim_gamma.exe");
  for (auto* victim : {&alpha, &beta, &gamma}) ASSERT_TRUE(victim->Suspend());
  TSuspendForm* form = Create(PidList({alpha.Pid(), beta.Pid(), gamma.Pid()}));
  TListView* list = form->ListViewSuspended;
  Application->ProcessMessages();
  ASSERT_EQ(KeyboardFocus(), list->Handle());

  Type(VK_DELETE);  // nothing selected: nothing ends
  DWORD exitCode = 99;
  EXPECT_EQ(form->Table().RecordCount(), 3);
  list->SetSelected(ItemOfPid(list, alpha.Pid()), true);
  Type(VK_DELETE);
  ASSERT_TRUE(alpha.Ends(5000, exitCode));
  EXPECT_EQ(form->Table().RecordCount(), 2);
  EXPECT_EQ(ItemOfPid(list, alpha.Pid()), -1);
  EXPECT_FALSE(beta.Ends(300, exitCode));
  // A wait of 0 is enough here, because the 300 spent on beta gave gamma the same time to end.
  EXPECT_FALSE(gamma.Ends(0, exitCode));

  list->SetSelected(ItemOfPid(list, beta.Pid()), true);
  // Beta is selected in the list while the focus is on a button, so Enter has to press that button
  // and the button has to act on the list's selection.
  form->ButtonResume->SetFocus();
  Type(VK_RETURN);
  EXPECT_TRUE(beta.Beating());
  EXPECT_EQ(form->Table().RecordCount(), 1);
  EXPECT_FALSE(gamma.Beating(300));
  form->ButtonExit->SetFocus();
  Type(VK_RETURN);
  EXPECT_TRUE(form->Closed());
  EXPECT_TRUE(gamma.Beating());
}

TEST_F(SuspendFormTest, AccessKeysPressTheButtons) {
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe");
  for (auto* victim : {&alpha, &beta}) ASSERT_TRUE(victim->Suspend());
  TSuspendForm* form = Create(PidList({alpha.Pid(), beta.Pid()}));
  TListView* list = form->ListViewSuspended;
  list->SetSelected(ItemOfPid(list, alpha.Pid()), true);
  // The focus is put on Exit on purpose. If Alt+R pressed the focused button and not Resume, the
  // window would close and the table would not keep its one row.
  form->ButtonExit->SetFocus();
  // Alt+R: the dialog navigation sees WM_SYSCHAR with the Alt bit (29) set.
  PostMessageA(form->ButtonExit->Handle(), WM_SYSCHAR, 'r', 1 << 29);
  Application->ProcessMessages();
  EXPECT_TRUE(alpha.Beating());
  EXPECT_EQ(form->Table().RecordCount(), 1);
  // Alt+X: Exit, which wakes the rest.
  PostMessageA(form->ButtonResume->Handle(), WM_SYSCHAR, 'x', 1 << 29);
  Application->ProcessMessages();
  EXPECT_TRUE(form->Closed());
  EXPECT_TRUE(beta.Beating());
}

TEST_F(SuspendFormTest, EndProcessOnSeveralSelectedRowsEndsThemAllAndKeepsTheRest) {
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe"), gamma("victim_gamma.exe");
  for (auto* victim : {&alpha, &beta, &gamma}) ASSERT_TRUE(victim->Suspend());
  TSuspendForm* form = Create(PidList({alpha.Pid(), beta.Pid(), gamma.Pid()}));
  TListView* list = form->ListViewSuspended;
  list->SetSelected(ItemOfPid(list, alpha.Pid()), true);
  list->SetSelected(ItemOfPid(list, gamma.Pid()), true);
  form->ButtonTerminate->PerformClick();

  for (auto* victim : {&alpha, &gamma}) {
    DWORD exitCode = 99;
    ASSERT_TRUE(victim->Ends(5000, exitCode)) << victim->Pid();
    EXPECT_EQ(exitCode, 0u);
  }
  ASSERT_EQ(ItemCount(list), 1);
  // Alpha and gamma are gone, so beta must be the top row wherever it stood before.
  EXPECT_EQ(ItemOfPid(list, beta.Pid()), 0);
  EXPECT_EQ(ItemText(list, 0, FieldState), "Suspended");
  EXPECT_FALSE(beta.Beating(300));
  EXPECT_EQ(form->Phase(), TWindowPhase::Shown);
  EXPECT_TRUE(IsWindowEnabled(form->ButtonTerminate->Handle()));
  EXPECT_TRUE(IsWindowEnabled(form->ButtonResume->Handle()));
  form->ButtonExit->PerformClick();
  EXPECT_TRUE(beta.Beating());
}

// Handles messages until the window has closed or two seconds have passed.
bool ClosesSoon(TSuspendForm* form) {
  const DWORD deadline = GetTickCount() + 2000;
  while (form->Phase() != TWindowPhase::Closed && GetTickCount() < deadline) {
    Application->ProcessMessages();
    Sleep(10);
  }
  return form->Phase() == TWindowPhase::Closed;
}

TEST_F(SuspendFormTest, AltF4ClosesTheWindowLikeExit) {
  // Two ways to the same close: the system command itself, and the key press with the Alt bit (29)
  // set, which must first be turned into that command.
  const struct {
    const char* request;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  } requests[] = {
      {"the window menu's Close", WM_SYSCOMMAND, SC_CLOSE, 0},
      {"the key Alt+F4", WM_SYSKEYDOWN, VK_F4, 1 << 29},
  };
  for (const auto& r : requests) {
    // The fixture clears the values once for the test, not for each pass. The first pass leaves
    // its restored values behind, so the user's value is written afresh.
    Write(TaskMgrPolicy, 0);  // the user's own value
    TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe");
    for (auto* victim : {&alpha, &beta}) ASSERT_TRUE(victim->Suspend());
    TSuspendForm* form = Create(PidList({alpha.Pid(), beta.Pid()}));
    Application->ProcessMessages();
    ASSERT_TRUE(form->LockedDown) << r.request;
    ASSERT_EQ(Read(Guard), 1u) << r.request;

    PostMessageA(form->Handle(), r.message, r.wParam, r.lParam);
    EXPECT_TRUE(ClosesSoon(form)) << r.request;
    EXPECT_FALSE(IsWindowVisible(form->Handle())) << r.request;
    EXPECT_TRUE(alpha.Beating()) << r.request;
    EXPECT_TRUE(beta.Beating()) << r.request;
    EXPECT_EQ(Read(TaskMgrPolicy), 0u) << r.request;
    EXPECT_EQ(Read(LogoffPolicy), 0u) << r.request;
    EXPECT_EQ(Read(Guard), 0u) << r.request;
    form_->Free();
    // Set to null at once: an ASSERT that fails early in the next pass would otherwise leave
    // TearDown with a window that is already freed.
    form_ = nullptr;
    Application->ResetRun();
  }
}

TEST_F(SuspendFormTest, TheNineKeyCombinationsAreTakenWhileTheWindowIsUpAndFreeAfter) {
  const struct {
    const char* keys;
    UINT modifiers;
    UINT key;
  } combinations[] = {
      {"Alt+Tab", MOD_ALT, VK_TAB},
      {"Shift+Alt+Tab", MOD_ALT | MOD_SHIFT, VK_TAB},
      {"Ctrl+Esc", MOD_CONTROL, VK_ESCAPE},
      {"Shift+Ctrl+Esc", MOD_CONTROL | MOD_SHIFT, VK_ESCAPE},
      {"Ctrl+Alt+Esc", MOD_ALT | MOD_CONTROL, VK_ESCAPE},
      {"Alt+Space", MOD_ALT, VK_SPACE},
      {"Win+D", MOD_WIN, 'D'},
      {"Win+L", MOD_WIN, 'L'},
      {"Win+M", MOD_WIN, 'M'},
  };
  // Another program's window asks for each combination.
  HWND other = CreateWindowExA(0, "STATIC", "other", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  TVictim alpha("victim_alpha.exe");
  ASSERT_TRUE(alpha.Suspend());
  TSuspendForm* form = Create(PidList({alpha.Pid()}));
  Application->ProcessMessages();
  ASSERT_TRUE(form->LockedDown);
  int id = 1;
  for (const auto& c : combinations) {
    const bool taken = !RegisterHotKey(other, id, c.modifiers, c.key);
    EXPECT_TRUE(taken) << c.keys << " is free while the window is up";
    // A combination that was free now belongs to this window. It is given back at once, or the
    // second round below would find it taken by the test itself.
    if (!taken) UnregisterHotKey(other, id);
    ++id;
  }

  form->ButtonExit->PerformClick();
  form_->Free();  // resume ends: its window goes, and the combinations with it
  form_ = nullptr;
  id = 1;
  for (const auto& c : combinations) {
    // The same window asks again with the same ids. That it succeeds now and failed before shows
    // that the emergency window alone had held the combinations.
    EXPECT_TRUE(RegisterHotKey(other, id, c.modifiers, c.key)) << c.keys << " is still taken after";
    UnregisterHotKey(other, id++);
  }
  DestroyWindow(other);
  EXPECT_TRUE(alpha.Beating());
}

// The unit start-ups of resume, once for the whole test program.
const auto* const unitsEnvironment = testing::AddGlobalTestEnvironment(new ResumeUnitsEnvironment);

}  // namespace
