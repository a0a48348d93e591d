#pragma once
// TSuspendForm: the emergency task manager window. Borderless, covering the
// screen and topmost, it explains what happened, lists the suspended processes
// and offers End process, Resume and Exit. While it is shown the shell policies
// are locked down and nine system key combinations are swallowed; closing it
// restores the shell and resumes every process still listed. The table of
// processes, its store and the drawing of its rows are TSuspendedTable's; the
// window keeps the layout, the events and its phase (TWindowPhase).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resume/color_scheme.h"
#include "resume/critical_question.h"
#include "resume/pid_list.h"
#include "ui/controls/form.h"
#include "ui/graphics/color.h"

class TBevel;
class TButton;
class TImage;
class TImageList;
class TLabel;
class TListItem;
struct TListItemLook;
class TListView;
class TMemo;
class TMokDbView;
class TMokFileIcons;
class TPanel;
class TProcessSystem;
class TSafeClosing;
class TSuspendedTable;


// The introduction shown in MemoSuspend.
extern const char* const IntroText;
// The line put before it when given processes could not be listed: the
// process list failed, or came back without some that still run.
extern const char* const ListFailedText;
extern const char* const IdsMissingText;

// Where the window is in its one run. Actions (End process, Resume, Exit and
// any other close request) are taken only while it is shown; a click that
// waits in the queue while the table loads or the window closes does nothing.
// Gives the items of a list that comes after the window was made.
using TAwaitedItems = std::function<std::vector<TActivationItem>()>;

enum class TWindowPhase {
  Loading,  // being made and its rows gathered
  Shown,    // the rows are shown (their details may still come); the window acts on clicks
  Closing,  // the closing steps run (they process messages)
  Closed,   // the closing steps have run; the window is never shown again
};

class TSuspendForm : public TForm {
 public:
  // `pids`: the process ids of the command line, in their order. The table asks
  // the system about them through `system`.
  // safeClosing is told what the window ends and owns the taskbar it hides,
  // for the closing that must run however resume ends; without one (a window
  // made alone) the window makes its own.
  // `items` carry QL's share of each process where it measured them.
  TSuspendForm(TComponent* owner, std::vector<TActivationItem> items, TProcessSystem& system,
               TSafeClosing* safeClosing = nullptr);
  TSuspendForm(TComponent* owner, std::vector<TActivationItem> items, TSafeClosing* safeClosing = nullptr);
  TSuspendForm(TComponent* owner, const std::vector<std::int32_t>& pids, TProcessSystem& system,
               TSafeClosing* safeClosing = nullptr);
  TSuspendForm(TComponent* owner, const std::vector<std::int32_t>& pids, TSafeClosing* safeClosing = nullptr);
  // The list comes later: the window and its controls are made (not shown)
  // first, then `awaitItems` is asked for the items. What it throws leaves the
  // construction; no table is made.
  TSuspendForm(TComponent* owner, const TAwaitedItems& awaitItems, TProcessSystem& system,
               TSafeClosing* safeClosing);
  ~TSuspendForm() override;
  QUELLON_CLASS_INFO(TSuspendForm, TForm)

  // Controls of the form resource (owned by the form).
  TPanel* PanelTop = nullptr;
  TPanel* PanelImage = nullptr;
  TImage* ImageQuellon = nullptr;
  TPanel* PanelTitle = nullptr;
  TLabel* LabelTitleShadow = nullptr;
  TLabel* LabelTitleWhite = nullptr;
  TLabel* LabelVersion = nullptr;
  TBevel* BevelLine = nullptr;
  TPanel* PanelMemo = nullptr;
  TMemo* MemoSuspend = nullptr;
  TPanel* PanelSuspects = nullptr;  // hidden when no figures came
  TMemo* MemoSuspects = nullptr;    // the suspect line, read-only
  TPanel* PanelListView = nullptr;
  TListView* ListViewSuspended = nullptr;
  TPanel* PanelButtons = nullptr;
  TButton* ButtonTerminate = nullptr;
  TButton* ButtonResume = nullptr;
  TButton* ButtonExit = nullptr;
  // Non-visual parts. The store and its binding ("dataSuspended",
  // "dataViewSuspended") belong to the table: change them through it, since its
  // drawn rows are dropped only on the changes it makes.
  TImageList* ImageListIcons = nullptr;

  TSuspendedTable& Table() const { return *table_; }

  // Asks before End process ends a process that Windows marks critical; only
  // Yes ends anything. A message box on the window unless a test puts its own.
  TCriticalAsker AskToEndCritical = AskInMessageBox;
  TWindowPhase Phase() const { return phase_; }

  // The first activation has run: the shell lockdown was asked for (it refuses
  // when nothing could restore it) and the system hotkeys were taken.
  bool LockedDown = false;
  std::unique_ptr<TMokFileIcons> FileIcons;

  // Events.
  void FormCreate(TObject* sender);
  void FormActivate(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void FormDestroy(TObject* sender);
  // The session ends: the given processes are woken and the shell is put back
  // at once, and the window's run ends; a cancelled end changes nothing.
  void FormEndSession(TObject* sender, bool ending);
  void ButtonTerminateClick(TObject* sender);
  void ButtonResumeClick(TObject* sender);
  void ButtonExitClick(TObject* sender);
  // The memo never keeps the focus: a click or any other way in moves it to End process.
  void MemoSuspendClick(TObject* sender);
  void MemoSuspendEnter(TObject* sender);
  // Delete in the list presses End process.
  void ListViewSuspendedKeyDown(TObject* sender, WORD key);
  // Gives the row of the process that used the most of the processors its own colour.
  void ListViewSuspendedCustomDrawItem(TObject* sender, int itemIndex, TListItemLook& look);
  // Fills one row of the list from its record (the binding's OnShowItem).
  void dataViewSuspendedShowItem(TObject* sender, TListItem& item, TMokDbView* view, int recordIndex);

  // Enables End process and Resume while rows are left.
  void UpdateActionButtons();
  // Closes the window when the table is empty and nothing went unlisted; true when it did.
  bool CloseWhenEmpty();
  void ApplyExplorerTheme();
  void ApplyWindowColor(TColor color);
  // Colours the window by the current scheme (high contrast: the system's colours).
  void ApplyColorScheme();
  const TColorScheme& ColorScheme() const { return *colorScheme_; }
  // Shows (SW_SHOWNA) or hides the shell's taskbar of this desktop, if it has one,
  // through the safe closing's record of it.
  void SetTaskbarVisible(bool visible);
  // Registers the nine swallowed key combinations for the window; failures are ignored.
  void BlockSystemHotkeys();
  // The suspect line above the table, shown only when it has a text (figures came).
  void ShowSuspectLine();

  // Gathers the listed processes that still run into the table, sorted by CPU
  // time, runs the steps after loading (the window shows with its rows), then
  // fills in the rows' version strings and icons while it acts on clicks.
  void LoadSuspendedProcesses();
  // Ends or resumes the selected (or all) listed processes and drops their records.
  // It processes no messages, so no click can run inside it.
  void ActOnProcesses(bool resumeProcesses, bool terminateProcesses, bool selectedOnly);

 protected:
  // Answers the phase-mark question of the benchmark's probe.
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateControls();  // the form resource (suspend_form_layout.cpp)
  // Theme, colours, bounds, texts, the icon cache and the token's privileges:
  // nothing of it needs the list.
  void PrepareBeforeTheList();
  void BindEvents();
  void StepsAfterLoading();
  void FillDetails();
  // The one place the window processes messages itself: once shown, while the
  // details come in, it must keep answering (a window that stops answering is
  // ended by QL).
  void KeepAnswering();
  void SayWhatIsMissing();
  bool AcceptsActions() const { return phase_ == TWindowPhase::Shown && !asking_; }
  // False when the selection holds critical processes and the user did not answer Yes.
  bool MayEndSelected();

  std::unique_ptr<TSuspendedTable> table_;
  TWindowPhase phase_ = TWindowPhase::Loading;
  // The critical question is up: its message loop must not run another action or the close.
  bool asking_ = false;
  const TColorScheme* colorScheme_ = &OwnColors;
  std::unique_ptr<TSafeClosing> ownSafeClosing_;  // only for a window made without one
  TSafeClosing* safeClosing_ = nullptr;
};

// The one instance, set while it exists.
extern TSuspendForm* SuspendForm;
