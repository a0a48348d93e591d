#include "store/progress.h"

#include "ui/application.h"

TProgressForm* ProgressForm = nullptr;

namespace {

constexpr int kLineHeight = 16;

// The window's form resource.
const TFormArgs kProgressFormArgs{.name = "ProgressForm",
                                  .caption = "ProgressForm",
                                  .bounds = {0, 0, 344, 275},
                                  .borderStyle = bsToolWindow,
                                  .systemMenu = false,
                                  .formStyle = fsStayOnTop,
                                  .position = poScreenCenter,
                                  .borderWidth = 8,
                                  .color = clBtnFace,
                                  .font = {"MS Sans Serif", -11, false, clWindowText}};

TProgressBarArgs ProgressBarArgs() {
  TProgressBarArgs args;
  args.control.name = "ProgressBarProgress";
  args.control.bounds = {0, 259, 344, 16};
  args.control.align = alBottom;
  args.max = 1000;
  return args;
}

TListViewArgs MessageListArgs() {
  TListViewArgs args;
  args.control.name = "listviewMessage";
  args.control.bounds = {0, 0, 344, 259};
  args.control.align = alClient;
  args.control.color = clBtnFace;
  args.columns = {{.caption = "", .width = 300}};
  args.showColumnHeaders = false;
  args.border = false;
  args.tabStop = false;
  return args;
}

}  // namespace

TProgressForm::TProgressForm(TComponent* owner) : TForm(owner, kProgressFormArgs) {
  ProgressBarProgress = new TProgressBar(this, ProgressBarArgs());
  listviewMessage = new TListView(this, MessageListArgs());
}

TProgressForm::~TProgressForm() {
  // Only the form the global points at clears it, so CreateProgressForm builds a new window
  // afterwards instead of returning a dangling pointer.
  if (ProgressForm == this) ProgressForm = nullptr;
}

TProgressForm* CreateProgressForm() {
  if (!ProgressForm) ProgressForm = new TProgressForm(Application);
  return ProgressForm;
}

void ShowSteps(TProgressForm* form, const std::string& caption, const TStringList& steps,
               TImageList* images) {
  TListView* list = form->listviewMessage;
  if (images) {
    list->SetSmallImages(images);
    list->SetLargeImages(images);
  }
  form->SetCaption(caption);
  const int lines = steps.Count();
  // Three steps give 16 * 3 = 48 units, which Scale then turns into pixels.
  const int listHeight = form->Scale().Pixels(kLineHeight * lines);
  form->SetClientHeight(listHeight + form->ProgressBarProgress->Height() + form->BorderPixels());
  list->SetHeight(listHeight);
  list->ClearItems();
  for (int i = 0; i < lines; ++i) list->AddItem(steps[i], -1);
  form->CurrentStep = -1;
  SetProgress(form, 0);
  form->Show();
  NextStep(form);
}

void NextStep(TProgressForm* form) {
  TListView* list = form->listviewMessage;
  const int count = list->ItemCount();
  ++form->CurrentStep;
  const int doneUpTo = form->CurrentStep < count ? form->CurrentStep : count;
  for (int i = 0; i < doneUpTo; ++i) {
    list->SetItemImage(i, kStepDoneImage);
    list->UpdateItem(i);
  }
  if (form->CurrentStep < count) {
    list->SetItemImage(form->CurrentStep, kStepActiveImage);
    list->UpdateItem(form->CurrentStep);
  }
  SetProgress(form, 0);
}

void ShowSingleStep(TProgressForm* form, const std::string& caption, const std::string& text) {
  TStringList steps;
  steps.Add(text);
  ShowSteps(form, caption, steps, nullptr);
}

void ShowPleaseWait(TProgressForm* form, const std::string& caption) {
  ShowSingleStep(form, caption, "Please wait ..");
}

void SetProgress(TProgressForm* form, int value) {
  form->ProgressBarProgress->SetPosition(value);
  form->ProgressBarProgress->Repaint();
  // The repaint above comes first so that the full bar is on screen while Sleep blocks this
  // thread.
  if (value == 1000) {
    Sleep(500);
    HideProgress(form);
  }
}

void SetProgressFraction(TProgressForm* form, int position, int low, int high) {
  // Widened before subtracting, since the difference of two ints can overflow an int.
  long long span = static_cast<long long>(high) - low;
  if (span < 0) span = -span;
  if (span == 0) span = 1;
  // The product is formed in double, so a large position does not overflow; the cast drops the
  // fraction. Position 2 with low 0 and high 3 gives 666.
  SetProgress(form, static_cast<int>(static_cast<double>(position) * 1000.0 / static_cast<double>(span)));
}

void HideProgress(TProgressForm* form) {
  form->SendToBack();
  form->SetVisible(false);
  if (Application) Application->ProcessMessages();
  form->Hide();
  form->Repaint();
}
