#pragma once
// The progress window: a small always-on-top tool window with a caption, one
// line per step (marked done / in progress by image) and a bar in thousandths.

#include <string>

#include "core/string_list.h"
#include "ui/controls/form.h"
#include "ui/controls/image_list.h"
#include "ui/controls/list_view.h"
#include "ui/controls/progress_bar.h"

class TProgressForm : public TForm {
 public:
  explicit TProgressForm(TComponent* owner);
  ~TProgressForm() override;
  QUELLON_CLASS_INFO(TProgressForm, TForm)

  TProgressBar* ProgressBarProgress = nullptr;
  TListView* listviewMessage = nullptr;
  // Index of the step line in progress; -1 before the first step.
  int CurrentStep = -1;
};

// The one progress window, owned by the application; null until CreateProgressForm.
extern TProgressForm* ProgressForm;
// Creates ProgressForm unless it exists; returns it.
TProgressForm* CreateProgressForm();

// Image indices of a step line: done, in progress.
inline constexpr int kStepDoneImage = 41;
inline constexpr int kStepActiveImage = 31;

// Fills and shows the window (not modally) and starts at the first step.
void ShowSteps(TProgressForm* form, const std::string& caption, const TStringList& steps, TImageList* images);
// Marks the steps before the next one done and the next one in progress (all done past the end).
void NextStep(TProgressForm* form);
void ShowSingleStep(TProgressForm* form, const std::string& caption, const std::string& text);
// ShowSingleStep with the line "Please wait ..".
void ShowPleaseWait(TProgressForm* form, const std::string& caption);
// Sets the bar (thousandths) and redraws it; at exactly 1000 hides the window after 500 ms.
void SetProgress(TProgressForm* form, int value);
// SetProgress(trunc(position * 1000 / |high - low|)); a span of 0 counts as 1.
void SetProgressFraction(TProgressForm* form, int position, int low, int high);
// Sends the window to the back, hides it and lets pending messages run.
void HideProgress(TProgressForm* form);
