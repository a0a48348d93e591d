// The progress window under Wine: sizes, step images and the bar.

#include "store/progress.h"

#include <gtest/gtest.h>

#include "tests/ui/ui_test_support.h"
#include "ui/application.h"

namespace {

// Checks the progress window through the functions that drive it, reading the results back from
// its list, its bar and its window styles. Each case gets the form from CreateProgressForm and a
// fresh image list; TearDown hides the window before it frees the images. Images() gives the
// picture index of each line, which is how the tests see the state of a step: -1 waiting, 31
// active, 41 done.
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = CreateProgressForm();
    images = new TImageList(Application);
    HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
    // Indices up to 41 must exist, hence 42 pictures.
    for (int i = 0; i < 42; ++i) images->AddIcon(icon);
  }
  void TearDown() override {
    HideProgress(form);
    images->Free();
  }
  std::vector<int> Images() const {
    std::vector<int> result;
    for (int i = 0; i < form->listviewMessage->ItemCount(); ++i)
      result.push_back(form->listviewMessage->ItemImage(i));
    return result;
  }
  TProgressForm* form = nullptr;
  TImageList* images = nullptr;
};

TEST_F(ProgressTest, PleaseWaitShowsOneLineInFortyPixels) {
  ShowPleaseWait(form, "Filtering data");
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  EXPECT_EQ(form->Caption(), "Filtering data");
  // One line of 16 pixels plus 16 and 8 for the rest makes 40; each further step adds 16.
  EXPECT_EQ(form->ClientHeight(), 16 + 16 + 8);
  EXPECT_EQ(form->ClientWidth(), 344);
  EXPECT_EQ(form->listviewMessage->ItemCount(), 1);
  EXPECT_EQ(form->listviewMessage->ItemCaption(0), "Please wait ..");
  EXPECT_EQ(Images(), std::vector<int>{31});
  EXPECT_EQ(form->ProgressBarProgress->Position(), 0);
  EXPECT_EQ(form->CurrentStep, 0);
  EXPECT_TRUE(GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

TEST_F(ProgressTest, NextStepMarksDoneAndActiveLines) {
  TStringList steps;
  for (const char* s : {"Reading", "Sorting", "Drawing"}) steps.Add(s);
  ShowSteps(form, "Steps", steps, images);
  EXPECT_EQ(form->ClientHeight(), 3 * 16 + 16 + 8);
  EXPECT_EQ(Images(), (std::vector<int>{31, -1, -1}));
  NextStep(form);
  NextStep(form);
  EXPECT_EQ(Images(), (std::vector<int>{41, 41, 31}));
  // Half fills the bar, so that the 0 checked below can only come from the next step.
  SetProgress(form, 500);
  NextStep(form);
  EXPECT_EQ(Images(), (std::vector<int>{41, 41, 41}));
  EXPECT_EQ(form->ProgressBarProgress->Position(), 0);  // each step starts with an empty bar
  EXPECT_EQ(ListView_GetImageList(form->listviewMessage->Handle(), LVSIL_SMALL), images->Handle());
}

TEST_F(ProgressTest, FractionsInThousandths) {
  ShowPleaseWait(form, "Fractions");
  struct Case {
    int position, low, high, expected;
  };
  // The result is position * 1000 / |high - low|, cut toward zero: 5 * 1000 / 9 = 555. The
  // position is not reduced by low, as 2 in 9..0 gives 222, and an empty range divides by 1, so 3
  // gives 3000.
  const Case cases[] = {{5, 0, 9, 555}, {3, 7, 7, 3000}, {1, 0, 19, 52}, {2, 9, 0, 222}, {-1, 0, 3, -333}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    SetProgressFraction(form, c.position, c.low, c.high);
    EXPECT_EQ(form->ProgressBarProgress->Position(), c.expected);
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
  }
}

TEST_F(ProgressTest, AFullBarHidesTheWindowAfterAPause) {
  ShowPleaseWait(form, "Full");
  SetProgress(form, 999);
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  DWORD start = GetTickCount();
  SetProgress(form, 1000);
  // The pause happens inside SetProgress, so the call itself takes the time. The unsigned
  // difference stays right when the tick count wraps.
  EXPECT_GE(GetTickCount() - start, 450u);
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
}

}  // namespace
