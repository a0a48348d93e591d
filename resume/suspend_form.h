#pragma once
// TSuspendForm: the emergency task manager window. Borderless, covering the
// screen and topmost, it explains what happened, lists the suspended processes
// and offers End process, Resume and Exit. While it is shown the shell policies
// are locked down and nine system key combinations are swallowed; closing it
// restores the shell and resumes every process still listed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/form.h"
#include "ui/graphics/color.h"

class TBevel;
class TButton;
class TImage;
class TImageList;
class TLabel;
class TListItem;
class TListView;
class TMemo;
class TMokDb;
class TMokDbView;
class TMokFileIcons;
class TPanel;

// Background of the window and of its panels, memo and list: a very dark green.
inline constexpr TColor WindowColor = 0x002500;

// The introduction shown in MemoSuspend.
extern const char* const IntroText;

// Set by FormCreate when the process-id list of the command line is not empty;
// the start-up runs the window only then.
extern bool ProcessListGiven;

// The first command-line argument (the process-id list) that FormCreate parses;
// the start-up sets it before it creates the window.
extern std::string PidListArgument;

class TSuspendForm : public TForm {
 public:
  explicit TSuspendForm(TComponent* owner);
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
  TPanel* PanelListView = nullptr;
  TListView* ListViewSuspended = nullptr;
  TPanel* PanelButtons = nullptr;
  TButton* ButtonTerminate = nullptr;
  TButton* ButtonResume = nullptr;
  TButton* ButtonExit = nullptr;
  // Non-visual parts.
  TImageList* ImageListIcons = nullptr;
  TMokDb* dataSuspended = nullptr;
  TMokDbView* dataViewSuspended = nullptr;

  // The first activation has locked the shell down and taken the system hotkeys.
  bool LockedDown = false;
  std::unique_ptr<TMokFileIcons> FileIcons;

  // Events.
  void FormCreate(TObject* sender);
  void FormActivate(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void FormDestroy(TObject* sender);
  void ButtonTerminateClick(TObject* sender);
  void ButtonResumeClick(TObject* sender);
  void ButtonExitClick(TObject* sender);
  // The memo never keeps the focus: a click or any other way in moves it to End process.
  void MemoSuspendClick(TObject* sender);
  void MemoSuspendEnter(TObject* sender);
  // Fills one row of the list from its record (the binding's OnShowItem).
  void dataViewSuspendedShowItem(TObject* sender, TListItem& item, TMokDbView* view, int recordIndex);

  // Closes the window when the table is empty, else enables the action buttons.
  void UpdateActionButtons();
  void ApplyExplorerTheme();
  void ApplyWindowColor(TColor color);
  // Shows (SW_SHOWNA) or hides the shell's taskbar of this desktop, if it has one.
  void SetTaskbarVisible(bool visible);
  // Registers the nine swallowed key combinations for the window; failures are ignored.
  void BlockSystemHotkeys();

  // The suspended-process table (suspended_table.cpp).
  // Gathers the listed processes that still run into dataSuspended, sorted by CPU time.
  void LoadSuspendedProcesses(const std::vector<std::int32_t>& pids);
  // Ends or resumes the selected (or all) listed processes and drops their records.
  void ActOnProcesses(bool resumeProcesses, bool terminateProcesses, bool selectedOnly);

 private:
  void CreateControls();  // the form resource (suspend_form_layout.cpp)
  void BindEvents();
  void StepsAfterLoading();
  void LoadAnsweringMessages(const std::vector<std::int32_t>& pids);
  bool ActionsIdle() const;

  bool closing_ = false;         // the closing steps run (they may process messages)
  bool loading_ = false;         // the table is being gathered (messages are processed meanwhile)
  bool closeRequested_ = false;  // a close request came while loading: it runs after loading
  bool taskbarHidden_ = false;   // FormCreate hid a taskbar: the closing steps show it again
  HWND hiddenTaskbar_ = nullptr;
};

// The one instance, set while it exists.
extern TSuspendForm* SuspendForm;
