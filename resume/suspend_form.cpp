#include "resume/suspend_form.h"

#include <windows.h>

#include <cstdint>

#include "base/contract.h"
#include "base/fault_point.h"
#include "base/phase_marks.h"
#include "resume/process_system.h"
#include "resume/resource.h"
#include "resume/safe_closing.h"
#include "resume/shell_policies.h"
#include "resume/suspended_table.h"
#include "store/mok_db.h"
#include "store/mok_db_view.h"
#include "system/components.h"
#include "system/entry_points.h"
#include "system/file_icons.h"
#include "system/privileges.h"
#include "system/settings.h"
#include "system/topmost.h"
#include "ui/application.h"
#include "ui/controls/button.h"
#include "ui/controls/image_list.h"
#include "ui/controls/label.h"
#include "ui/controls/list_view.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/screen.h"

const char* const IntroText =
    "You have pressed the hotkey combination of Quellon to bring up the Quellon Emergency Task Manager. \r\n"
    "\r\n"
    "If your computer was not responding Quellon will give you the opportunity to solve the problem by "
    "letting "
    "you terminate the process(es) which are responsible for hanging up the system. Quellon has suspended "
    "most "
    "of the system and running processes in order to get the system in an operable state. \r\n"
    "\r\n"
    "The following programs have been put to sleep by Quellon to give you a chance to let you terminate "
    "programs "
    "which are causing trouble. If a process has consumed a large amount of processor time it may indicate "
    "it "
    "was resonsible for hanging up your computer. You can terminate an offending process by clicking the "
    "'End "
    "process' button. Note that if you click Exit, the remaining processes listed here will be woken from "
    "their "
    "sleeping state and resume.";

const char* const ListFailedText =
    "Nothing is lost: Quellon could not read the list of running processes, so the processes it has put "
    "to sleep are not shown here. Click Exit to wake them all.";

const char* const IdsMissingText =
    "Nothing is lost: some of the processes Quellon has put to sleep could not be listed here. They are "
    "woken with the rest when you click Exit.";

TSuspendForm* SuspendForm = nullptr;

TFormArgs SuspendFormArgs();  // suspend_form_layout.cpp

namespace {

struct TBlockedHotkey {
  int id;
  UINT modifiers;
  UINT key;
};

// The combinations taken away from the shell while the window is up; the ids
// follow QL's own activation hotkey id 46148.
constexpr TBlockedHotkey BlockedHotkeys[] = {
    {46149, MOD_ALT, VK_TAB},                     // Alt+Tab
    {46150, MOD_ALT | MOD_SHIFT, VK_TAB},         // Shift+Alt+Tab
    {46151, MOD_CONTROL, VK_ESCAPE},              // Ctrl+Esc (start menu)
    {46152, MOD_CONTROL | MOD_SHIFT, VK_ESCAPE},  // Shift+Ctrl+Esc (task manager)
    {46153, MOD_ALT | MOD_CONTROL, VK_ESCAPE},    // Ctrl+Alt+Esc
    {46154, MOD_ALT, VK_SPACE},                   // Alt+Space (window menu)
    {46155, MOD_WIN, 'D'},                        // Win+D
    {46156, MOD_WIN, 'L'},                        // Win+L
    {46157, MOD_WIN, 'M'},                        // Win+M
};

// Posted to the window itself as it is shown with its rows (see StepsAfterLoading).
constexpr UINT kRowsShownMessage = WM_APP + 0x51;

std::string VersionLine() {
  return std::string("Version ") + RESUME_VERSION_TEXT + " - Copyright (C) " + RESUME_COMPANY;
}

}  // namespace

TSuspendForm::TSuspendForm(TComponent* owner, std::vector<TActivationItem> items, TProcessSystem& system,
                           TSafeClosing* safeClosing)
    : TSuspendForm(owner, [&items] { return std::move(items); }, system, safeClosing) {}

TSuspendForm::TSuspendForm(TComponent* owner, const TAwaitedItems& awaitItems, TProcessSystem& system,
                           TSafeClosing* safeClosing)
    : TForm(owner, SuspendFormArgs()), safeClosing_(safeClosing) {
  SuspendForm = this;
  try {
    CreateControls();
    // Started before QL's sample, resume gets its list only after the sweep:
    // all that needs no list is done while it waits.
    PrepareBeforeTheList();
    NotePhase(TPhaseMark::ResumeWindowMade);
    std::vector<TActivationItem> items = awaitItems();
    NotePhase(TPhaseMark::ResumeListCame);
    if (!safeClosing_) {
      ownSafeClosing_ = std::make_unique<TSafeClosing>();
      ownSafeClosing_->Begin(IdsOf(items), system);
      safeClosing_ = ownSafeClosing_.get();
    }
    table_ =
        std::make_unique<TSuspendedTable>(this, ListViewSuspended, std::move(items), system, safeClosing_);
    BindEvents();
  } catch (...) {
    SuspendForm = nullptr;  // no destructor runs for a form that was never made
    throw;
  }
}

TSuspendForm::TSuspendForm(TComponent* owner, std::vector<TActivationItem> items, TSafeClosing* safeClosing)
    : TSuspendForm(owner, std::move(items), Win32ProcessSystem(), safeClosing) {}

TSuspendForm::TSuspendForm(TComponent* owner, const std::vector<std::int32_t>& pids, TProcessSystem& system,
                           TSafeClosing* safeClosing)
    : TSuspendForm(owner, ItemsOf(pids), system, safeClosing) {}

TSuspendForm::TSuspendForm(TComponent* owner, const std::vector<std::int32_t>& pids,
                           TSafeClosing* safeClosing)
    : TSuspendForm(owner, ItemsOf(pids), Win32ProcessSystem(), safeClosing) {}

TSuspendForm::~TSuspendForm() {
  if (SuspendForm == this) SuspendForm = nullptr;
}

void TSuspendForm::BindEvents() {
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnActivate = [this](TObject* sender) { FormActivate(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
  OnEndSession = [this](TObject* sender, bool ending) { FormEndSession(sender, ending); };
  OnSystemColorsChange = [this](TObject*) {
    // The own scheme uses no system colour: only a change into or out of high
    // contrast, or new system colours while it is on, colours the window anew.
    if (colorScheme_ != &OwnColors || &CurrentColorScheme() != &OwnColors) ApplyColorScheme();
  };
  // The image list has its new size: the icons are read again, sharp at it.
  OnScaleChange = [this](TObject*) {
    if (FileIcons) FileIcons->ReadAgainAtListSize();
    ListViewSuspended->Invalidate();
  };
  ButtonTerminate->OnClick = [this](TObject* sender) { ButtonTerminateClick(sender); };
  ButtonResume->OnClick = [this](TObject* sender) { ButtonResumeClick(sender); };
  ButtonExit->OnClick = [this](TObject* sender) { ButtonExitClick(sender); };
  MemoSuspend->OnClick = [this](TObject* sender) { MemoSuspendClick(sender); };
  MemoSuspend->OnEnter = [this](TObject* sender) { MemoSuspendEnter(sender); };
  // The suspect line is read-only and never keeps the focus either.
  MemoSuspects->OnClick = [this](TObject* sender) { MemoSuspendClick(sender); };
  MemoSuspects->OnEnter = [this](TObject* sender) { MemoSuspendEnter(sender); };
  ListViewSuspended->OnKeyDown = [this](TObject* sender, WORD key) { ListViewSuspendedKeyDown(sender, key); };
  ListViewSuspended->OnCustomDrawItem = [this](TObject* sender, int itemIndex, TListItemLook& look) {
    ListViewSuspendedCustomDrawItem(sender, itemIndex, look);
  };
  // The list's own count: painting takes no store lock.
  ListViewSuspended->OnAfterPaint = [this](TObject*) {
    if (ListViewSuspended->ItemCount() > 0) NotePhase(TPhaseMark::ResumeFirstPaintWithRows);
  };
  table_->View()->OnShowItem = [this](TObject* sender, TListItem& item, TMokDbView* view, int recordIndex) {
    dataViewSuspendedShowItem(sender, item, view, recordIndex);
  };
}

void TSuspendForm::PrepareBeforeTheList() {
  ApplyExplorerTheme();
  ApplyColorScheme();
  SetFormStyle(fsStayOnTop);
  SetBounds(0, 0, Screen->Width(), Screen->Height());
  LabelVersion->SetCaption(VersionLine());
  FileIcons = std::make_unique<TMokFileIcons>(ImageListIcons->Handle());
  MemoSuspend->SetText(IntroText);
  EnableTokenPrivilege("SeDebugPrivilege");
  EnableTokenPrivilege("SeSecurityPrivilege");
}

void TSuspendForm::FormCreate(TObject*) {
  LockedDown = false;
  Screen->SetCursor(crHourGlass);
  // Only for a window that got its list: one that ends for want of it leaves no handle behind.
  PutStrSetting(quellon::kResumeWindowValue, std::to_string(reinterpret_cast<std::uintptr_t>(Handle())));
  table_->SetIcons(FileIcons.get());
  if (table_->ListGiven()) {
    SetTaskbarVisible(false);
    LoadSuspendedProcesses();
  } else {
    phase_ = TWindowPhase::Shown;
    CloseWhenEmpty();  // nothing to list: the closing steps run, the window never shows
  }
  // The closing steps' hourglass stays until resume ends.
  if (phase_ == TWindowPhase::Shown) Screen->SetCursor(crDefault);
}

void TSuspendForm::LoadSuspendedProcesses() {
  table_->Load();
  ShowSuspectLine();  // laid out before the window first paints
  StepsAfterLoading();
  if (phase_ != TWindowPhase::Shown) return;
  Screen->SetCursor(crDefault);
  FillDetails();
}

void TSuspendForm::KeepAnswering() { Application->ProcessMessages(); }

void TSuspendForm::StepsAfterLoading() {
  SayWhatIsMissing();
  if (table_->RecordCount() == 0 && table_->Gap() == TLoadGap::None) {
    phase_ = TWindowPhase::Shown;
    CloseWhenEmpty();  // never shown: the closing steps run once
    return;
  }
  UpdateActionButtons();
  // A click or close request that waited in the queue while the rows were
  // gathered was made on no rows: it is dropped. Everything queued after this
  // mark is taken (the mark ends the loading phase when it comes through).
  PostMessageW(Handle(), kRowsShownMessage, 0, 0);
  // Shown only now, with its rows: the first paint is the table's.
  Show();
  BringToFront();
  SetWindowTopmost(Handle(), true, true);
  // The keys start in the list, with nothing selected: the user picks the rows.
  ListViewSuspended->SetFocus();
  KeepAnswering();  // the first paint happens here
  // Without the mark (it could not be posted, or a quit message ended the pump) the rows are shown all the same.
  if (phase_ == TWindowPhase::Loading) phase_ = TWindowPhase::Shown;
}

void TSuspendForm::FillDetails() {
  // A row at a time, answering between rows: End process, Resume and Exit work
  // meanwhile, and an Exit ends the filling.
  while (phase_ == TWindowPhase::Shown && table_->FillNextDetails()) KeepAnswering();
}

void TSuspendForm::SayWhatIsMissing() {
  const char* line = nullptr;
  switch (table_->Gap()) {
    case TLoadGap::ListFailed:
      line = ListFailedText;
      break;
    case TLoadGap::IdsMissing:
      line = IdsMissingText;
      break;
    case TLoadGap::None:
      return;
  }
  // First, where it is read before the introduction.
  MemoSuspend->SetText(std::string(line) + "\r\n\r\n" + IntroText);
}

void TSuspendForm::ActOnProcesses(bool resumeProcesses, bool terminateProcesses, bool selectedOnly) {
  table_->ActOn(resumeProcesses, terminateProcesses, selectedOnly);
}

void TSuspendForm::FormActivate(TObject*) {
  // Closing restores the shell: an activation caused by the closing steps
  // themselves (moving the window) must not lock it down again.
  if (LockedDown || phase_ == TWindowPhase::Closing || phase_ == TWindowPhase::Closed) return;
  LockDownShellPolicies();  // refuses when nothing could restore; the keys are taken all the same
  BlockSystemHotkeys();
  LockedDown = true;
}

void TSuspendForm::FormClose(TObject*, TCloseAction& action) {
  // Only a shown window closes: while loading the table is half built (the
  // request is dropped, like a click), and the closing steps run once.
  if (!AcceptsActions()) {
    action = caNone;
    return;
  }
  phase_ = TWindowPhase::Closing;
  RestoreShellPolicies();
  Screen->SetCursor(crHourGlass);  // stays until resume ends
  SetWindowTopmost(Handle(), false, true);
  SendToBack();
  Hide();
  table_->WakeAll();
  // Nothing resume hid may stay hidden after it ends.
  SetTaskbarVisible(true);
  phase_ = TWindowPhase::Closed;
}

void TSuspendForm::FormEndSession(TObject*, bool ending) {
  if (!ending || phase_ == TWindowPhase::Closed) return;
  // Windows gives a few seconds and may end resume as soon as this returns, in
  // any phase (the table may be half built, the critical question up): the
  // safe closing needs no window and no store, and waits for nobody.
  phase_ = TWindowPhase::Closed;
  safeClosing_->Run();
  ShowWindow(Handle(), SW_HIDE);
  // Should the process live on, nothing is left for the window to do.
  Application->Terminate();
}

void TSuspendForm::FormDestroy(TObject*) {
  table_->SetIcons(nullptr);
  FileIcons.reset();
}

void TSuspendForm::ButtonTerminateClick(TObject*) {
  if (!AcceptsActions()) return;
  FaultAt("end-process-click");
  // The question's message loop may have seen the session end.
  if (!MayEndSelected() || !AcceptsActions()) return;
  ActOnProcesses(false, true, true);
  if (!CloseWhenEmpty()) UpdateActionButtons();
}

bool TSuspendForm::MayEndSelected() {
  const std::vector<std::string> critical = table_->SelectedCriticalNames();
  if (critical.empty()) return true;
  // No ends none of the selection: what the user asked for together is decided together.
  asking_ = true;
  const bool yes = AskToEndCritical && AskToEndCritical(Handle(), EndCriticalQuestion(critical));
  asking_ = false;
  return yes;
}

void TSuspendForm::ButtonResumeClick(TObject*) {
  if (!AcceptsActions()) return;
  ActOnProcesses(true, false, true);
  if (!CloseWhenEmpty()) UpdateActionButtons();
}

void TSuspendForm::ButtonExitClick(TObject*) {
  if (AcceptsActions()) Close();
}

LRESULT TSuspendForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != 0 && message == PhaseMarkMessage()) return AnswerPhaseMark(wParam);
  if (message == kRowsShownMessage) {
    if (phase_ == TWindowPhase::Loading) phase_ = TWindowPhase::Shown;
    return 0;
  }
  return TForm::WndProc(message, wParam, lParam);
}

void TSuspendForm::ListViewSuspendedKeyDown(TObject*, WORD key) {
  // Delete is End process on the selected rows, through the button's own path.
  if (key == VK_DELETE) ButtonTerminate->PerformClick();
}

void TSuspendForm::MemoSuspendClick(TObject*) { ButtonTerminate->SetFocus(); }

void TSuspendForm::MemoSuspendEnter(TObject*) { ButtonTerminate->SetFocus(); }

void TSuspendForm::UpdateActionButtons() {
  const bool rowsLeft = table_->RecordCount() > 0;
  ButtonTerminate->SetEnabled(rowsLeft);
  ButtonResume->SetEnabled(rowsLeft);
}

bool TSuspendForm::CloseWhenEmpty() {
  // Processes that could not be listed keep the window up: it says so, and Exit wakes them.
  if (table_->RecordCount() > 0 || table_->Gap() != TLoadGap::None) return false;
  Close();  // refused outside the shown phase: the closing steps run once
  return true;
}

void TSuspendForm::ApplyExplorerTheme() {
  using TSetWindowTheme = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
  const auto setWindowTheme = BindEntry<TSetWindowTheme>("uxtheme.dll", "SetWindowTheme");
  if (!setWindowTheme) return;
  std::vector<TComponent*> controls;
  CollectComponentsByClass(nullptr, "TWinControl", controls);
  for (TComponent* component : controls)
    setWindowTheme(static_cast<TWinControl*>(component)->Handle(), L"explorer", nullptr);
}

void TSuspendForm::ApplyWindowColor(TColor color) {
  SetColor(color);
  PanelImage->SetColor(color);
  PanelTitle->SetColor(color);
  PanelTop->SetColor(color);
  PanelButtons->SetColor(color);
  PanelMemo->SetColor(color);
  MemoSuspend->SetColor(color);
  PanelSuspects->SetColor(color);
  MemoSuspects->SetColor(color);
  PanelListView->SetColor(color);
  ListViewSuspended->SetColor(color);
}

namespace {
void SetFontLook(TControl* control, TColor color, std::optional<bool> bold = {}) {
  TFontSpec font = control->Font();
  font.color = color;
  if (bold) font.bold = *bold;
  if (!(font == control->Font())) control->SetFont(font);
}
}  // namespace

void TSuspendForm::ApplyColorScheme() {
  colorScheme_ = &CurrentColorScheme();
  const TColorScheme& scheme = *colorScheme_;
  ApplyWindowColor(scheme.background);
  PanelButtons->SetColor(scheme.buttonPanel);
  for (TControl* control : std::initializer_list<TControl*>{LabelVersion, MemoSuspend, ButtonTerminate, ButtonResume})
    SetFontLook(control, scheme.text);
  SetFontLook(MemoSuspects, scheme.suspectText);
  SetFontLook(ListViewSuspended, scheme.text, scheme.listBold);
  if (Handle()) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void TSuspendForm::SetTaskbarVisible(bool visible) {
  THiddenTaskbar& taskbar = safeClosing_->Taskbar();
  if (visible)
    taskbar.Show();
  else
    taskbar.Hide();
}

void TSuspendForm::BlockSystemHotkeys() {
  for (const auto& hotkey : BlockedHotkeys) RegisterHotKey(Handle(), hotkey.id, hotkey.modifiers, hotkey.key);
}

void TSuspendForm::dataViewSuspendedShowItem(TObject*, TListItem& item, TMokDbView*, int recordIndex) {
  table_->ShowRecord(item, recordIndex);
}

void TSuspendForm::ListViewSuspendedCustomDrawItem(TObject*, int itemIndex, TListItemLook& look) {
  // Only marks: the row is never selected for the user, End process acts on what they pick.
  if (!table_->IsMarkedItem(itemIndex)) return;
  look.backgroundColor = colorScheme_->markedRowBackground;
  if (!ListViewSuspended->IsSelected(itemIndex)) look.textColor = colorScheme_->markedRowText;
  look.bold = colorScheme_->markedRowBold;
}

void TSuspendForm::ShowSuspectLine() {
  const std::string line = table_->SuspectLine();
  MemoSuspects->SetText(line);
  PanelSuspects->SetVisible(!line.empty());
}
