// A test form driven from the Linux side (ui_demo_test.sh): a list bound to a
// store, with header clicks made by xdotool, and the progress window on request.
// ui_demo STATE_FILE REQUEST_FOLDER: writes its state to STATE_FILE and acts on
// the files "progress" and "stop" that appear in REQUEST_FOLDER.

#include <windows.h>

#include <cstdio>
#include <string>

#include "store/db_mutex.h"
#include "store/mok_db_view.h"
#include "store/progress.h"
#include "ui/application.h"
#include "ui/controls/bevel.h"
#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/controls/image_list.h"
#include "ui/controls/label.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"

namespace {

// Runs a form with a sortable list for a script outside the process, with files as the only
// channel between them. DemoForm builds its controls, ties the list to a store through a view and
// fills it with 24 made-up records. WinMain then loops for at most two minutes: it handles
// messages, looks for request files and rewrites the state file with the header positions, the
// sort order and the first records. Both paths come from the command line and must be set before
// the loop uses them.
std::string stateFile;
std::string requestFolder;

constexpr TColor kDarkGreen = 0x002500;

TFormArgs DemoFormArgs() {
  TFormArgs args;
  args.name = "DemoForm";
  args.caption = "Quellon UI test";
  args.bounds = {40, 40, 640, 420};
  args.borderStyle = bsSingle;
  args.color = kDarkGreen;
  args.font = {"Tahoma", -11, false, clWhite};
  return args;
}

class DemoForm : public TForm {
 public:
  explicit DemoForm(TComponent* owner) : TForm(owner, DemoFormArgs()) {
    new TPanel(this, {Docked("PanelTop", nullptr, alTop, {0, 0, 640, 70}), 0});
    // The same word is placed twice, black at (10, 4) and white at (14, 0), so the black one looks
    // like a shadow 4 pixels to the left and below.
    TLabelArgs shadow{Docked("LabelShadow", "PanelTop", alNone, {10, 4, 400, 60}), "Quellon", true, false};
    shadow.control.font = TFontSpec{"Arial Black", -44, false, clBlack};
    new TLabel(this, shadow);
    TLabelArgs white{Docked("LabelWhite", "PanelTop", alNone, {14, 0, 400, 60}), "Quellon", true, false};
    white.control.font = TFontSpec{"Arial Black", -44, false, clWhite};
    new TLabel(this, white);
    new TBevel(this, {Docked("Line", nullptr, alTop, {0, 70, 640, 8})});
    auto* memoPanel = new TPanel(this, {Docked("PanelMemo", nullptr, alTop, {0, 78, 640, 60}), 4});
    TMemoArgs memo{Docked("Memo", "PanelMemo", alClient, {4, 4, 632, 52}),
                   "A list bound to a store.\r\nClick a header.",
                   false,
                   false,
                   false,
                   true};
    memo.control.font = TFontSpec{"Tahoma", -12, true, clWhite};
    new TMemo(this, memo);
    (void)memoPanel;
    new TPanel(this, {Docked("PanelButtons", nullptr, alBottom, {0, 384, 640, 36}), 8});
    TButtonArgs end{Docked("ButtonEnd", "PanelButtons", alNone, {4, 2, 100, 25}), "&End process", true};
    new TButton(this, end);
    TButtonArgs exit{Docked("ButtonExit", "PanelButtons", alNone, {536, 2, 100, 25}), "E&xit", true};
    // Keeps the margin of 640 - 536 - 100 = 4 pixels on the right when the form changes its width.
    exit.control.anchors = akTop | akRight;
    new TButton(this, exit);
    new TPanel(this, {Docked("PanelList", nullptr, alClient, {0, 138, 640, 246}), 4});
    TListViewArgs list;
    list.control = Docked("List", "PanelList", alClient, {4, 4, 632, 238});
    list.control.font = TFontSpec{"Tahoma", -11, true, clWhite};
    list.columns = {{"Process", 130, taLeftJustify},
                    {"Product", 160, taLeftJustify},
                    {"Mem usage", 88, taRightJustify},
                    {"PID", 60, taLeftJustify}};
    list.ownerData = true;
    List = new TListView(this, list);
    Data = new TMokDb(this);
    View = new TMokDbView(this);
    // The view gets its list and its store before the first AddRecord, and UpdateView runs once
    // after the last one.
    View->SetListView(List);
    View->SetData(Data);
    const char* products[] = {"Alpha Suite", "beta tools", "Gamma", "delta", "Epsilon Office"};
    for (int i = 0; i < 24; ++i) {
      TStringList record;
      char pid[16];
      char memory[16];
      // The remainder is taken before the addition: for i = 3, 111 % 101 = 10 and the text is
      // 0000010A. As 101 is prime, the 24 values all differ.
      snprintf(pid, sizeof(pid), "%08X", 0x100 + i * 37 % 101);
      // Leading zeros make text order and number order agree: i = 7 gives 55433 % 50000 = 5433,
      // written 0005433.
      snprintf(memory, sizeof(memory), "%07d", (i * 7919) % 50000);
      record.Add("process" + std::to_string(i) + ".exe");
      record.Add(products[i % 5]);
      record.Add(memory);
      record.Add(pid);
      View->AddRecord(record);
    }
    View->UpdateView(true, false);
  }
  TListView* List;
  TMokDb* Data;
  TMokDbView* View;
};

// Only the file's existence counts. The file is not removed, so a request that should act once
// needs a flag in the caller.
bool RequestPresent(const char* name) {
  std::string path = requestFolder + "\\" + name;
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteState(DemoForm* form, const std::string& extra) {
  // Replaces the whole file on each pass. If it cannot be opened, this pass is skipped and the
  // next one tries again.
  FILE* file = fopen(stateFile.c_str(), "wb");
  if (!file) return;
  HWND header = ListView_GetHeader(form->List->Handle());
  for (int c = 0; c < form->List->ColumnCount(); ++c) {
    RECT r;
    Header_GetItemRect(header, c, &r);
    // The header gives the rectangle in its own coordinates; the script clicks on the screen, so
    // the centre is written in screen coordinates.
    MapWindowPoints(header, nullptr, reinterpret_cast<POINT*>(&r), 2);
    fprintf(file, "column %d %ld %ld\n", c, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  fprintf(file, "sort %d %s\n", form->View->SortColumn(), form->View->SortAscending() ? "asc" : "desc");
  fprintf(file, "records");
  // Lists which records the first four rows show, so a new sort order can be seen from outside.
  for (int i = 0; i < 4; ++i) fprintf(file, " %d", form->View->RecordOfItem(i));
  fprintf(file, "\n%s", extra.c_str());
  fclose(file);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc < 3) return 2;
  stateFile = __argv[1];
  requestFolder = __argv[2];
  // Made before the form, whose constructor already fills the store, and kept until WinMain
  // returns.
  DbMutexLifetime mutex;
  auto* form = Application->CreateForm<DemoForm>();
  form->Show();
  Application->ProcessMessages();
  auto* images = new TImageList(Application);
  // The list needs 42 pictures because the progress window uses index 31 for the active step and
  // 41 for finished ones; these two get icons of their own to be told apart.
  for (int i = 0; i < 42; ++i)
    images->AddIcon(LoadIconA(nullptr, i == 41 ? IDI_INFORMATION : i == 31 ? IDI_WARNING : IDI_APPLICATION));
  std::string extra = "ready\n";
  bool progressShown = false;
  // The time limit ends the program even if no stop request comes. The unsigned difference
  // survives a wrap of the tick count.
  for (DWORD start = GetTickCount(); GetTickCount() - start < 120000;) {
    Application->ProcessMessages();
    if (!progressShown && RequestPresent("progress")) {
      // Set first, because the request file stays in place and would otherwise open the steps
      // again on each pass.
      progressShown = true;
      TStringList steps;
      for (const char* s : {"Listing processes", "Reading file versions", "Sorting by CPU time"})
        steps.Add(s);
      // Made when first needed, as the binding does for its filter.
      TProgressForm* progress = CreateProgressForm();
      ShowSteps(progress, "Loading", steps, images);
      // Two calls mark the first two steps as done and make the third active; the bar then stands
      // at 400 of 1000.
      NextStep(progress);
      NextStep(progress);
      SetProgress(progress, 400);
      // Appended to the text that WriteState puts at the end of the file, so the script learns
      // that the window is up.
      extra += "progress shown\n";
    }
    if (RequestPresent("stop")) break;
    WriteState(form, extra);
    Sleep(50);
  }
  return 0;
}
