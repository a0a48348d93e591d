// The form resource of TSuspendForm: every control with its creation arguments,
// designed at 96 pixels per inch for a client area of 651 x 456. At run time
// FormCreate stretches the window over the screen; alignment and anchors
// spread the controls out.

#include "resume/resource.h"
#include "resume/suspend_form.h"
#include "resume/suspended_columns.h"
#include "ui/controls/bevel.h"
#include "ui/controls/button.h"
#include "ui/controls/image.h"
#include "ui/controls/image_list.h"
#include "ui/controls/label.h"
#include "ui/controls/list_view.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"

namespace {

// Navy as designed; FormCreate replaces it by WindowColor before the window shows.
constexpr TColor DesignColor = clNavy;

TFontSpec Tahoma(int height, bool bold, TColor color) { return TFontSpec{"Tahoma", height, bold, color}; }

TControlArgs Placed(const char* name, const char* parent, TBounds bounds,
                    std::optional<TFontSpec> font = {}) {
  TControlArgs args;
  args.name = name;
  args.parentName = parent;
  args.bounds = bounds;
  args.font = std::move(font);
  return args;
}

TPanelArgs Panel(TControlArgs control, int borderWidth = 0) {
  control.color = DesignColor;
  return TPanelArgs{std::move(control), borderWidth};
}

TLabelArgs TitleLabel(const char* name, TBounds bounds, TColor color) {
  return TLabelArgs{Placed(name, "PanelTitle", bounds, TFontSpec{"Arial Black", -80, false, color}),
                    "Quellon", true, false};
}

TButtonArgs Button(const char* name, const char* caption, TBounds bounds, TFontSpec font, int tabOrder) {
  TControlArgs control = Placed(name, "PanelButtons", bounds, std::move(font));
  control.tabOrder = tabOrder;
  return TButtonArgs{std::move(control), caption, true};
}

std::vector<TListColumnArgs> ListColumns() {
  std::vector<TListColumnArgs> columns;
  for (const TSuspendedColumn& column : SuspendedColumns())
    columns.push_back({column.caption, column.width,
                       column.alignment == TColumnAlignment::Right ? taRightJustify : taLeftJustify});
  return columns;
}

}  // namespace

TFormArgs SuspendFormArgs() {
  TFormArgs args;
  args.name = "SuspendForm";
  args.caption = "Quellon - corvanti.example";
  args.bounds = {0, 0, 651, 456};
  args.borderStyle = bsNone;
  args.systemMenu = true;
  args.windowState = wsMaximized;
  args.color = DesignColor;
  args.font = Tahoma(-11, false, clWhite);
  return args;
}

void TSuspendForm::CreateControls() {
  // Creation order is the docking order: top panel, line, memo, buttons at the
  // bottom, then the list takes what is left.
  PanelTop = new TPanel(this, Panel(Docked("PanelTop", nullptr, alTop, {0, 0, 651, 123})));
  PanelImage = new TPanel(this, Panel(Docked("PanelImage", "PanelTop", alLeft, {0, 0, 123, 123})));
  ImageQuellon =
      new TImage(this, TImageArgs{Placed("ImageQuellon", "PanelImage", {25, 25, 70, 70}), true, true});
  PanelTitle = new TPanel(this, Panel(Docked("PanelTitle", "PanelTop", alClient, {123, 0, 528, 123})));
  LabelTitleShadow = new TLabel(this, TitleLabel("LabelTitleShadow", {3, 4, 470, 113}, clWindowText));
  LabelTitleWhite = new TLabel(this, TitleLabel("LabelTitleWhite", {8, 0, 470, 113}, clWindow));
  LabelVersion = new TLabel(
      this, TLabelArgs{Placed("LabelVersion", "PanelTitle", {6, 100, 200, 11}, Tahoma(-9, false, clWhite)),
                       "", true, true});
  BevelLine = new TBevel(this, TBevelArgs{Docked("BevelLine", nullptr, alTop, {0, 123, 651, 12})});
  PanelMemo = new TPanel(this, Panel(Docked("PanelMemo", nullptr, alTop, {0, 135, 651, 136}), 4));
  TMemoArgs memo;
  memo.control = Docked("MemoSuspend", "PanelMemo", alClient, {4, 4, 643, 128});
  memo.control.font = Tahoma(-12, true, clWhite);
  memo.control.color = DesignColor;
  memo.tabStop = false;  // Tab goes round the buttons and the list only
  MemoSuspend = new TMemo(this, memo);
  // The suspect line: shown only when QL measured the processes (FormCreate).
  TControlArgs suspects = Docked("PanelSuspects", nullptr, alTop, {0, 271, 651, 40});
  suspects.visible = false;
  PanelSuspects = new TPanel(this, Panel(std::move(suspects), 4));
  TMemoArgs suspectLine;
  suspectLine.control = Docked("MemoSuspects", "PanelSuspects", alClient, {4, 4, 643, 32});
  suspectLine.control.font = Tahoma(-12, true, SuspectColor);
  suspectLine.control.color = DesignColor;
  suspectLine.readOnly = true;
  suspectLine.tabStop = false;
  MemoSuspects = new TMemo(this, suspectLine);
  PanelButtons = new TPanel(this, Panel(Docked("PanelButtons", nullptr, alBottom, {0, 420, 651, 36}), 8));
  ButtonTerminate = new TButton(
      this, Button("ButtonTerminate", "&End process", {4, 2, 100, 25}, Tahoma(-11, true, clWhite), 0));
  ButtonResume =
      new TButton(this, Button("ButtonResume", "&Resume", {108, 2, 100, 25}, Tahoma(-11, true, clWhite), 1));
  TButtonArgs exitArgs = Button("ButtonExit", "E&xit", {547, 2, 100, 25}, Tahoma(-13, true, clWindowText), 2);
  exitArgs.control.anchors = akTop | akRight;
  ButtonExit = new TButton(this, exitArgs);
  PanelListView = new TPanel(this, Panel(Docked("PanelListView", nullptr, alClient, {0, 271, 651, 149}), 4));
  TListViewArgs list;
  list.control = Docked("ListViewSuspended", "PanelListView", alClient, {4, 4, 643, 141});
  list.control.font = Tahoma(-11, true, clWhite);
  list.control.color = DesignColor;
  list.columns = ListColumns();
  list.ownerData = true;
  list.multiSelect = true;
  list.rowSelect = true;
  list.showSelectionAlways = true;
  list.border = false;
  ListViewSuspended = new TListView(this, list);
  // Tab order: the buttons, then the list (the memos are no tab stops). The top
  // panel holds no tab stop; it stays ahead of the memo, which keeps the docking
  // order intact.
  PanelButtons->SetTabOrder(0);

  ImageListIcons = new TImageList(this, TImageListArgs{"ImageListIcons", 16, 16});
  ListViewSuspended->SetSmallImages(ImageListIcons);
  ListViewSuspended->SetLargeImages(ImageListIcons);

  TBitmapHandle logo(static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_RESUME_LOGO), IMAGE_BITMAP, 0, 0, 0)));
  ImageQuellon->SetPicture(std::move(logo));
}
