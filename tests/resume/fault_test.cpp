// resume's whole start-up (RunResume) in the test's own process under Wine,
// with real victims, faults made at the named fault points, and the window
// driven through posted messages while its message loop runs. Each fault must
// end with every listed process awake, the shell back and the right status.

#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/contract.h"
#include "base/fault_point.h"
#include "columns.h"
#include "policy_values.h"
#include "resume/startup.h"
#include "resume/suspend_form.h"
#include "resume_start.h"
#include "store/mok_db.h"
#include "system/entry_points.h"
#include "system/settings.h"
#include "ui/application.h"
#include "ui/controls/button.h"
#include "ui/controls/list_view.h"
#include "ui/controls/memo.h"
#include "units_environment.h"
#include "victims.h"

namespace {

using quellon::ResumeDone;
using quellon::ResumeFault;
using quellon::ResumeNoWindow;
using quellon::ResumeProcessesLeft;
using quellon::ResumeSecondInstance;
using quellon::TResumeExitStatus;

// The test's fault plan: at the `hit`-th pass of `point`, throw or report failure.
struct TPlannedFault {
  std::string point;
  std::string action;  // "throw" or "fail"
  int hit = 1;
  int seen = 0;
};
TPlannedFault plan;

bool PlannedFault(const char* point) {
  if (plan.point != point || ++plan.seen != plan.hit) return false;
  if (plan.action == "throw") throw std::runtime_error(std::string("test fault at ") + point);
  return plan.action == "fail";
}

int ItemCount();
// Steps run one after the other from a timer while resume's loop runs; each
// returns true when it has done its part. After the deadline the loop is ended.
std::vector<std::function<bool()>> steps;
DWORD deadline = 0;

void CALLBACK DriveWindow(HWND, UINT, UINT_PTR, DWORD) {
  if (GetTickCount() > deadline) {
    // Ends the run; the test's expectations then say what went wrong, this says where.
    if (SuspendForm)
      fprintf(stderr, "deadline: rows %d, closed %d, steps left %d\n", ItemCount(), SuspendForm->Closed(),
              static_cast<int>(steps.size()));
    PostQuitMessage(0);
    return;
  }
  if (!steps.empty() && steps.front()()) steps.erase(steps.begin());
}

std::string PidList(const std::vector<DWORD>& pids) {
  std::string list = "resume.exe /";
  for (size_t i = 0; i < pids.size(); ++i) list += (i ? ";" : "") + std::to_string(pids[i]);
  return list;
}

int ItemCount() {
  return static_cast<int>(SendMessageA(SuspendForm->ListViewSuspended->Handle(), LVM_GETITEMCOUNT, 0, 0));
}

int ItemOfPid(DWORD pid) {
  const HWND list = SuspendForm->ListViewSuspended->Handle();
  for (int i = 0; i < ItemCount(); ++i) {
    char text[32] = {};
    LVITEMA lvi{};
    lvi.iSubItem = FieldPid;
    lvi.pszText = text;
    lvi.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&lvi));
    if (std::to_string(pid) == text) return i;
  }
  return -1;
}

// The window is up with `rows` rows: the list gets its count when loading is over.
bool ReadyWith(int rows) { return SuspendForm && ItemCount() == rows; }

// Selects the row of `pid` alone and clicks the button as a user would (the
// click travels through the window procedures, not around them).
void ClickFor(TButton* button, DWORD pid) {
  SuspendForm->ListViewSuspended->ClearSelection();
  SuspendForm->ListViewSuspended->SetSelected(ItemOfPid(pid), true);
  PostMessageA(button->Handle(), BM_CLICK, 0, 0);
}

LONG NTAPI FailingNtResumeProcess(HANDLE) { return static_cast<LONG>(0xC0000022); }  // access denied

FARPROC ResumeRefusedResolver(const char* module, const char* name) {
  if (std::string(name) == "NtResumeProcess")
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(FailingNtResumeProcess));
  return SystemEntryResolver(module, name);
}

// Clicks Exit and End process while the table is still being gathered: the
// window is shown and processes messages between processes then.
int clicksDuringLoading = 0;

FARPROC ClickDuringLoadingResolver(const char* module, const char* name) {
  // Bound for the image paths of the process list, which loading takes first:
  // the clicks wait in the queue for the pumping while the rows are gathered.
  if (std::string(name) == "QueryFullProcessImageNameW" && SuspendForm && clicksDuringLoading == 0) {
    ++clicksDuringLoading;
    PostMessageA(SuspendForm->ButtonTerminate->Handle(), BM_CLICK, 0, 0);
    PostMessageA(SuspendForm->ButtonExit->Handle(), BM_CLICK, 0, 0);
  }
  return SystemEntryResolver(module, name);
}

class ResumeFaults : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenSettings(HKEY_CURRENT_USER, quellon::kSettingsKeyPath));
    EveryProcessCountsAsListed();
    plan = {};
    steps.clear();
    deadline = GetTickCount() + 30000;
    faultPointHandler = PlannedFault;
    timer_ = SetTimer(nullptr, 0, 50, DriveWindow);
  }
  void TearDown() override {
    KillTimer(nullptr, timer_);
    faultPointHandler = nullptr;
    SetEntryResolver(nullptr);
    Application->ResetRun();
    CloseSettings();
  }
  // The user's own policies before the run; the run must leave them so.
  void UserPolicies() {
    Write(TaskMgrPolicy, 0);
    Write(LogoffPolicy, 0);
  }
  void ExpectShellBack() {
    EXPECT_EQ(Read(TaskMgrPolicy), 0u);
    EXPECT_EQ(Read(LogoffPolicy), 0u);
    EXPECT_EQ(Read(Guard), 0u);
  }

  TPolicyValuesGuard values_;
  UINT_PTR timer_ = 0;
};

TEST_F(ResumeFaults, AFaultInEndProcessWakesEveryListedProcessRestoresAndEndsWith3) {
  UserPolicies();
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe"), gamma("victim_gamma.exe");
  for (auto* victim : {&alpha, &beta, &gamma}) ASSERT_TRUE(victim->Suspend());
  // The first End process works; the second one faults in its handler.
  plan = {"end-process-click", "throw", 2};
  bool lockedDown = false;
  steps = {[&] {
             if (!ReadyWith(3)) return false;
             lockedDown = Read(TaskMgrPolicy) == 1u && Read(Guard) == 1u;
             ClickFor(SuspendForm->ButtonTerminate, alpha.Pid());
             return true;
           },
           [&] {
             if (!ReadyWith(2)) return false;
             ClickFor(SuspendForm->ButtonTerminate, beta.Pid());
             return true;
           }};

  EXPECT_EQ(RunResume(PidList({alpha.Pid(), beta.Pid(), gamma.Pid()})), ResumeFault);
  EXPECT_TRUE(lockedDown);
  DWORD exitCode = 99;
  EXPECT_TRUE(alpha.Ends(0, exitCode));  // ended on purpose before the fault
  EXPECT_TRUE(beta.Beating());           // the faulting click ended nothing
  EXPECT_TRUE(gamma.Beating());
  ExpectShellBack();
  EXPECT_EQ(SuspendForm, nullptr);  // the window is gone
}

TEST_F(ResumeFaults, FaultsBeforeTheLoopRunsStillWakeTheListAndSayWhy) {
  struct Case {
    TPlannedFault fault;
    TResumeExitStatus status;
  } cases[] = {
      // A row drawn during loading faults inside a list-view notification.
      {{"show-item", "throw"}, ResumeFault},
      // The store cannot get a slot table (std::bad_alloc from the form's stores).
      {{"store-table", "fail"}, ResumeFault},
      // The window itself cannot be created.
      {{"create-window", "fail"}, ResumeNoWindow},
  };
  for (const Case& c : cases) {
    UserPolicies();
    Write(Guard, 0);
    TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe");
    for (auto* victim : {&alpha, &beta}) ASSERT_TRUE(victim->Suspend());
    plan = c.fault;
    EXPECT_EQ(RunResume(PidList({alpha.Pid(), beta.Pid()})), c.status) << c.fault.point;
    EXPECT_GE(plan.seen, 1) << c.fault.point;  // the point was really on the road
    EXPECT_TRUE(alpha.Beating()) << c.fault.point;
    EXPECT_TRUE(beta.Beating()) << c.fault.point;
    ExpectShellBack();
    EXPECT_EQ(SuspendForm, nullptr) << c.fault.point;
    Application->ResetRun();
  }
}

TEST_F(ResumeFaults, StatusSaysWhetherTheListWasTakenCareOf) {
  UserPolicies();
  DWORD ended;
  {
    TVictim gone("victim_plain.exe");
    ended = gone.Pid();
  }
  const struct {
    std::string commandLine;
    TResumeExitStatus status;
  } nothingToDo[] = {
      {"resume.exe /restore", ResumeDone},
      {"resume.exe /", ResumeDone},
      {"resume.exe", ResumeDone},
      {PidList({ended, 999999}), ResumeDone},
  };
  for (const auto& c : nothingToDo) {
    EXPECT_EQ(RunResume(c.commandLine), c.status) << c.commandLine;
    ExpectShellBack();
  }

  // Exit with everything woken.
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe");
  for (auto* victim : {&alpha, &beta}) ASSERT_TRUE(victim->Suspend());
  steps = {[&] {
    if (!ReadyWith(2)) return false;
    PostMessageA(SuspendForm->ButtonExit->Handle(), BM_CLICK, 0, 0);
    return true;
  }};
  EXPECT_EQ(RunResume(PidList({alpha.Pid(), beta.Pid()})), ResumeDone);
  EXPECT_TRUE(alpha.Beating());
  EXPECT_TRUE(beta.Beating());
  ExpectShellBack();
}

TEST_F(ResumeFaults, ClicksWhileTheTableLoadsAreIgnored) {
  UserPolicies();
  TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe");
  for (auto* victim : {&alpha, &beta}) ASSERT_TRUE(victim->Suspend());
  clicksDuringLoading = 0;
  SetEntryResolver(ClickDuringLoadingResolver);
  bool stillUp = false;
  bool nothingEnded = false;
  steps = {[&] {
             if (!ReadyWith(2)) return false;
             SetEntryResolver(nullptr);
             return true;
           },
           [&] {
             // Some passes of the loop later: the queued clicks have long been handled.
             static int passes = 0;
             if (++passes < 10) return false;
             stillUp = !SuspendForm->Closed() && ItemCount() == 2;
             DWORD exitCode;
             nothingEnded = !alpha.Ends(0, exitCode) && !beta.Ends(0, exitCode);
             PostMessageA(SuspendForm->ButtonExit->Handle(), BM_CLICK, 0, 0);
             return true;
           }};
  EXPECT_EQ(RunResume(PidList({alpha.Pid(), beta.Pid()})), ResumeDone);
  EXPECT_EQ(clicksDuringLoading, 1);
  EXPECT_TRUE(stillUp);
  EXPECT_TRUE(nothingEnded);
  EXPECT_TRUE(alpha.Beating());
  EXPECT_TRUE(beta.Beating());
}

TEST_F(ResumeFaults, ProcessesThatCannotBeWokenAtExitGive4) {
  UserPolicies();
  TVictim alpha("victim_alpha.exe");
  ASSERT_TRUE(alpha.Suspend());
  SetEntryResolver(ResumeRefusedResolver);
  steps = {[&] {
    if (!ReadyWith(1)) return false;
    PostMessageA(SuspendForm->ButtonExit->Handle(), BM_CLICK, 0, 0);
    return true;
  }};
  EXPECT_EQ(RunResume(PidList({alpha.Pid()})), ResumeProcessesLeft);
  EXPECT_FALSE(alpha.Beating(300));
  ExpectShellBack();
}

TEST_F(ResumeFaults, AProcessListThatFailsOrMissesAGivenIdWakesEveryoneAndEndsWith4) {
  const struct {
    const char* point;
    int rows;          // beta is missing from a short list; a failed list shows no row
    const char* line;  // what the window says above its introduction
  } cases[] = {{"process-list", 0, ListFailedText}, {"process-list-short", 1, IdsMissingText}};
  for (const auto& c : cases) {
    UserPolicies();
    TVictim alpha("victim_alpha.exe"), beta("victim_beta.exe");
    for (auto* victim : {&alpha, &beta}) ASSERT_TRUE(victim->Suspend());
    plan = {c.point, "fail"};
    deadline = GetTickCount() + 30000;
    bool said = false;
    steps = {[&] {
      if (!SuspendForm || SuspendForm->Phase() != TWindowPhase::Shown || ItemCount() != c.rows) return false;
      said = SuspendForm->MemoSuspend->Text().rfind(c.line, 0) == 0;
      PostMessageA(SuspendForm->ButtonExit->Handle(), BM_CLICK, 0, 0);
      return true;
    }};
    // Every given id is woken at Exit, yet "done" would be a claim resume cannot make.
    EXPECT_EQ(RunResume(PidList({alpha.Pid(), beta.Pid()})), ResumeProcessesLeft) << c.point;
    EXPECT_EQ(plan.seen, 1) << c.point;
    EXPECT_TRUE(said) << c.point;
    EXPECT_TRUE(alpha.Beating()) << c.point;
    EXPECT_TRUE(beta.Beating()) << c.point;
    ExpectShellBack();
    Application->ResetRun();
  }
}

TEST_F(ResumeFaults, AProcessCreatedAfterResumeStartedIsNeverTouched) {
  UserPolicies();
  TVictim alpha("victim_alpha.exe");
  ASSERT_TRUE(alpha.Suspend());
  ResumeStartsNow();
  // Stands for a process that got an id QL listed after the listed one ended.
  TVictim younger("victim_beta.exe");
  ASSERT_TRUE(younger.Suspend());
  steps = {[&] {
    if (!ReadyWith(1)) return false;
    PostMessageA(SuspendForm->ButtonExit->Handle(), BM_CLICK, 0, 0);
    return true;
  }};
  // Not "done": the younger process may be QL's own under a clock that stepped
  // back, and QL wakes what it swept through its own handles.
  EXPECT_EQ(RunResume(PidList({alpha.Pid(), younger.Pid()})), ResumeProcessesLeft);
  EXPECT_TRUE(alpha.Beating());
  EXPECT_FALSE(younger.Beating(300));  // not woken: resume cannot tie it to QL's list
  DWORD exitCode = 0;
  EXPECT_FALSE(younger.Ends(0, exitCode));
}

// A writer of the list as QL is one: on its own thread, once resume's window
// (made, not shown) is there, it starts `younger` (a process created after
// resume started but before the list came), then writes the list.
struct THandingWriter {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  // Before the list: the window hidden, and all that needs no list done (it
  // covers the screen and stays on top; read without a message, since resume's
  // thread is in its read of the list).
  bool windowHiddenWhenFound = false;
  bool preparedBeforeList = false;
  DWORD priorityBeforeList = 0;
  std::string list;
  std::unique_ptr<TVictim> younger;
  HANDLE thread = nullptr;

  THandingWriter() { CreatePipe(&read, &write, nullptr, quellon::kLongestHandedList); }
  ~THandingWriter() {
    if (thread) {
      WaitForSingleObject(thread, 30000);
      CloseHandle(thread);
    }
    CloseHandle(read);
    if (write) CloseHandle(write);
  }
  void Start() {
    thread = CreateThread(
        nullptr, 0,
        [](void* self) -> DWORD {
          static_cast<THandingWriter*>(self)->Run();
          return 0;
        },
        this, 0, nullptr);
  }
  static bool Prepared(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) && bounds.left == 0 && bounds.top == 0 &&
           bounds.right == GetSystemMetrics(SM_CXSCREEN) && bounds.bottom == GetSystemMetrics(SM_CYSCREEN);
  }
  void Run() {
    HWND window = nullptr;
    for (DWORD start = GetTickCount(); !window && GetTickCount() - start < 20000; Sleep(10))
      window = FindWindowA(nullptr, "Quellon - corvanti.example");
    // The list is written only now: a window that does this part only after it stays unprepared.
    for (DWORD start = GetTickCount(); window && !preparedBeforeList && GetTickCount() - start < 5000; Sleep(10))
      preparedBeforeList = Prepared(window);
    windowHiddenWhenFound = window && !(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE);
    priorityBeforeList = GetPriorityClass(GetCurrentProcess());
    younger = std::make_unique<TVictim>("victim_beta.exe");
    younger->Suspend();
    list += ";" + std::to_string(younger->Pid()) + "\n";
    DWORD written = 0;
    WriteFile(write, list.data(), static_cast<DWORD>(list.size()), &written, nullptr);
    CloseHandle(write);
    write = nullptr;
  }
};

TEST_F(ResumeFaults, AListThroughThePipeComesOnceTheWindowIsMadeAndCountsWhatQlSweptMeanwhile) {
  UserPolicies();
  TVictim alpha("victim_alpha.exe");
  ASSERT_TRUE(alpha.Suspend());
  ResumeStartsNow();
  // Earlier runs left this process at real-time priority.
  SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
  THandingWriter writer;
  writer.list = "/" + std::to_string(alpha.Pid()) + ":9000";
  writer.Start();
  DWORD priorityWithList = 0;
  steps = {[&] {
    if (!ReadyWith(2)) return false;
    priorityWithList = GetPriorityClass(GetCurrentProcess());
    PostMessageA(SuspendForm->ButtonExit->Handle(), BM_CLICK, 0, 0);
    return true;
  }};
  EXPECT_EQ(RunResume("resume.exe /-", writer.read), ResumeDone);
  EXPECT_TRUE(writer.windowHiddenWhenFound);
  EXPECT_TRUE(writer.preparedBeforeList);
  // The processors stay with the processes QL samples until the list has come.
  EXPECT_EQ(writer.priorityBeforeList, static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
  EXPECT_EQ(priorityWithList, static_cast<DWORD>(REALTIME_PRIORITY_CLASS));
  EXPECT_TRUE(alpha.Beating());
  ASSERT_TRUE(writer.younger);
  EXPECT_TRUE(writer.younger->Beating());
  ExpectShellBack();
}

TEST_F(ResumeFaults, NoWholeListThroughThePipeTouchesNothing) {
  UserPolicies();
  TVictim alpha("victim_alpha.exe");
  ASSERT_TRUE(alpha.Suspend());
  const std::string cut = "/" + std::to_string(alpha.Pid());
  struct Case {
    const char* what;
    std::string written;  // then the writer closes
    bool pipe;
    const char* fault;
  } cases[] = {
      {"the pipe breaks before the end mark", cut, true, ""},
      {"the writer closes without a word", "", true, ""},
      {"the read fails", cut + "\n", true, "list-read"},
      {"no pipe at all", "", false, ""},
  };
  for (const auto& c : cases) {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (c.pipe) {
      ASSERT_TRUE(CreatePipe(&read, &write, nullptr, quellon::kLongestHandedList));
      DWORD written = 0;
      WriteFile(write, c.written.data(), static_cast<DWORD>(c.written.size()), &written, nullptr);
      CloseHandle(write);
    }
    plan = {c.fault, "fail"};
    bool shown = false;
    steps = {[&] { return shown = SuspendForm && SuspendForm->Phase() == TWindowPhase::Shown; }};
    EXPECT_EQ(RunResume("resume.exe /-", read), quellon::ResumeNoList) << c.what;
    EXPECT_FALSE(shown) << c.what;
    EXPECT_EQ(SuspendForm, nullptr) << c.what;
    EXPECT_FALSE(alpha.Beating(300)) << c.what;  // QL wakes what it swept, not resume
    // The shell was never locked down.
    EXPECT_EQ(Read(TaskMgrPolicy), 0u) << c.what;
    EXPECT_EQ(Read(LogoffPolicy), 0u) << c.what;
    EXPECT_NE(Read(Guard), 1u) << c.what;
    if (read) CloseHandle(read);
    Application->ResetRun();
  }
}

TEST_F(ResumeFaults, ASecondInstanceRestoresThenEndsWith1) {
  HANDLE other = CreateMutexA(nullptr, FALSE, "QuellonGuiMutex");
  ASSERT_NE(other, nullptr);
  Write(TaskMgrPolicy, 1);
  Write(Guard, 1);
  Write(SavedTaskMgr, 0);
  EXPECT_EQ(RunResume(PidList({GetCurrentProcessId()})), ResumeSecondInstance);
  EXPECT_EQ(Read(TaskMgrPolicy), 0u);
  EXPECT_EQ(Read(Guard), 0u);
  CloseHandle(other);
}

TEST_F(ResumeFaults, ASettingsKeyThatCannotBeWrittenLeavesThePoliciesOffButTakesTheKeys) {
  UserPolicies();
  Write(Guard, 0);
  TVictim alpha("victim_alpha.exe");
  ASSERT_TRUE(alpha.Suspend());
  bool policiesOff = false;
  bool altTabTaken = false;
  steps = {[&] {
    if (!ReadyWith(1) || !SuspendForm->LockedDown) return false;
    policiesOff = Read(TaskMgrPolicy) == 0u && Read(LogoffPolicy) == 0u && Read(Guard) == 0u;
    altTabTaken = !RegisterHotKey(nullptr, 1, MOD_ALT, VK_TAB);
    PostMessageA(SuspendForm->ButtonExit->Handle(), BM_CLICK, 0, 0);
    return true;
  }};
  // The first write is the window's "Handle"; make every write of the run fail.
  faultPointHandler = [](const char* point) { return std::string(point) == "settings-write"; };
  EXPECT_EQ(RunResume(PidList({alpha.Pid()})), ResumeDone);
  EXPECT_TRUE(policiesOff);
  EXPECT_TRUE(altTabTaken);
  EXPECT_TRUE(alpha.Beating());
  EXPECT_EQ(Read(TaskMgrPolicy), 0u);
}

// The unit start-ups of resume, once for the whole test program.
const auto* const unitsEnvironment = testing::AddGlobalTestEnvironment(new ResumeUnitsEnvironment);

}  // namespace
