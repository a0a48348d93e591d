// The emergency window laid out at the DPIs Windows offers, on screens from
// 1024 x 768 to 3840 x 2160, through the message Windows sends when a window's
// DPI changes (the test's own process is not DPI aware, so its windows start
// at 96 dpi). What Wine shows of a real 144-dpi screen is tests/resume/dpi_test.sh.

#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resume/pid_list.h"
#include "resume/suspend_form.h"
#include "resume/suspended_columns.h"
#include "resume_start.h"
#include "system/file_icons.h"
#include "system/settings.h"
#include "ui/application.h"
#include "ui/controls/button.h"
#include "ui/controls/image.h"
#include "ui/controls/image_list.h"
#include "ui/controls/list_view.h"
#include "ui/controls/panel.h"
#include "units_environment.h"
#include "victims.h"

namespace {

// The form resource's client area in design units.
constexpr int kDesignWidth = 651;
constexpr int kDesignHeight = 456;

struct TPlaced {
  TControl* control;
  RECT screen;  // on the screen
};

RECT ScreenRect(TControl* control) {
  RECT rect{control->Left(), control->Top(), control->Left() + control->Width(),
            control->Top() + control->Height()};
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    GetWindowRect(windowed->Handle(), &rect);
    return rect;
  }
  MapWindowPoints(control->Parent()->Handle(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT ClientOnScreen(TWinControl* control) {
  RECT client{};
  GetClientRect(control->Handle(), &client);
  MapWindowPoints(control->Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// Every shown control inside `parent` stays inside the parent's client area,
// and no two windowed siblings overlap (the title's shadow and the version line
// are painted over one another on purpose: labels are left out of that).
void ExpectTidy(TWinControl* parent, const RECT& screen) {
  const RECT client = ClientOnScreen(parent);
  std::vector<TPlaced> windowed;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* control = parent->Controls(i);
    if (!control->Visible() || control->Width() <= 0 || control->Height() <= 0) continue;
    const RECT rect = ScreenRect(control);
    EXPECT_TRUE(Inside(rect, client)) << control->Name() << " " << Describe(rect) << " leaves "
                                      << parent->Name() << " " << Describe(client);
    EXPECT_TRUE(Inside(rect, screen)) << control->Name() << " " << Describe(rect) << " leaves the screen";
    if (auto* child = dynamic_cast<TWinControl*>(control)) {
      for (const TPlaced& other : windowed) {
        RECT overlap;
        EXPECT_FALSE(IntersectRect(&overlap, &rect, &other.screen))
            << control->Name() << " " << Describe(rect) << " overlaps " << other.control->Name() << " "
            << Describe(other.screen);
      }
      windowed.push_back({control, rect});
      ExpectTidy(child, screen);
    }
  }
}

void ChangeDpi(TSuspendForm* form, int dpi, const RECT& suggested) {
  SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

int HeaderHeight(TListView* list) {
  RECT header{};
  GetWindowRect(ListView_GetHeader(list->Handle()), &header);
  return header.bottom - header.top;
}

int RowHeight(TListView* list) {
  RECT row{};
  ListView_GetItemRect(list->Handle(), 0, &row, LVIR_BOUNDS);
  return row.bottom - row.top;
}

class SuspendFormDpiTest : public testing::Test {
 protected:
  void SetUp() override {
    OpenSettings(HKEY_CURRENT_USER, quellon::kSettingsKeyPath);
    EveryProcessCountsAsListed();
  }
  void TearDown() override {
    if (form_) form_->Free();
    CloseSettings();
  }
  TSuspendForm* Create(DWORD pid) {
    form_ = Application->CreateForm<TSuspendForm>(ParsePidList(std::to_string(pid)));
    return form_;
  }
  void Drop() {
    form_->Free();
    form_ = nullptr;
  }

  TSuspendForm* form_ = nullptr;
};

TEST_F(SuspendFormDpiTest, AtEveryDpiTheControlsNeitherOverlapNorLeaveTheScreen) {
  TVictim alpha("victim_alpha.exe");
  const SIZE screens[] = {{1024, 768}, {1366, 768}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
  for (const SIZE& screen : screens) {
    for (int dpi : {96, 120, 144, 192}) {
      // Windows offers a scale only where the screen still holds the designed window.
      const TDpiScale scale(dpi);
      if (scale.Pixels(kDesignWidth) > screen.cx || scale.Pixels(kDesignHeight) > screen.cy) continue;
      SCOPED_TRACE(testing::Message() << screen.cx << " x " << screen.cy << " at " << dpi << " dpi");
      TSuspendForm* form = Create(alpha.Pid());
      ASSERT_EQ(form->Phase(), TWindowPhase::Shown);
      const RECT whole{0, 0, screen.cx, screen.cy};
      ChangeDpi(form, dpi, whole);
      form->SetBounds(0, 0, screen.cx, screen.cy);
      Application->ProcessMessages();
      ASSERT_EQ(form->ClientWidth(), screen.cx);
      ASSERT_EQ(form->ClientHeight(), screen.cy);
      EXPECT_EQ(form->Scale().Dpi(), dpi);

      ExpectTidy(form, whole);
      // Everything is drawn at the new DPI, not only moved about.
      TListView* list = form->ListViewSuspended;
      EXPECT_EQ(form->ButtonExit->Height(), scale.Pixels(25));
      EXPECT_EQ(form->ImageListIcons->Width(), scale.Pixels(16));
      EXPECT_EQ(ListView_GetColumnWidth(list->Handle(), 0), scale.Pixels(SuspendedColumns()[0].width));
      EXPECT_EQ(form->ImageQuellon->Width(), scale.Pixels(70));
      // The list still shows its header and a whole row.
      EXPECT_GE(list->ClientHeight(), HeaderHeight(list) + RowHeight(list));
      Drop();
    }
  }
}

TEST_F(SuspendFormDpiTest, TheRowsTheHeaderAndTheButtonsGrowWithTheDpiAndComeBackWithIt) {
  TVictim alpha("victim_alpha.exe");
  TSuspendForm* form = Create(alpha.Pid());
  ASSERT_EQ(form->Phase(), TWindowPhase::Shown);
  TListView* list = form->ListViewSuspended;
  const RECT whole{0, 0, 1920, 1080};
  form->SetBounds(0, 0, 1920, 1080);
  Application->ProcessMessages();
  const int row = RowHeight(list), header = HeaderHeight(list), button = form->ButtonTerminate->Height();
  const int exitRight = ClientOnScreen(form->PanelButtons).right - ScreenRect(form->ButtonExit).right;
  ASSERT_GT(row, 0);

  // The icons are read again from their files, at the new size.
  const int readsBefore = form->FileIcons->IconReads;
  const int filesRead = form->FileIcons->FileIndex.Count();
  ChangeDpi(form, 144, whole);
  EXPECT_EQ(form->FileIcons->IconReads - readsBefore, filesRead + 2);  // and the two fallbacks
  Application->ProcessMessages();
  const double grown[] = {double(RowHeight(list)) / row, double(HeaderHeight(list)) / header,
                          double(form->ButtonTerminate->Height()) / button};
  for (double ratio : grown) {
    EXPECT_GE(ratio, 1.35);
    EXPECT_LE(ratio, 1.65);
  }
  // Exit keeps to the right edge, at the new DPI's distance.
  EXPECT_EQ(ClientOnScreen(form->PanelButtons).right - ScreenRect(form->ButtonExit).right,
            TDpiScale(144).Pixels(exitRight));

  ChangeDpi(form, 96, whole);
  Application->ProcessMessages();
  EXPECT_EQ(RowHeight(list), row);
  EXPECT_EQ(HeaderHeight(list), header);
  EXPECT_EQ(form->ButtonTerminate->Height(), button);
  EXPECT_EQ(form->ImageListIcons->Width(), 16);
  // The pictures the list held are all still there, at the size of the list.
  EXPECT_EQ(form->ImageListIcons->Count(), ImageList_GetImageCount(form->ImageListIcons->Handle()));
  EXPECT_GT(form->ImageListIcons->Count(), 0);
}

}  // namespace
