// The component layer against Wine's user32 and comctl32: class names, layout,
// tab order, access keys, form events, reflection and ownership.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/dc_guards.h"
#include "system/components.h"
#include "tests/ui/ui_test_support.h"
#include "ui/application.h"
#include "ui/controls/bevel.h"
#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/controls/image.h"
#include "ui/controls/image_list.h"
#include "ui/controls/label.h"
#include "ui/controls/list_view.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/controls/progress_bar.h"
#include "ui/screen.h"

namespace {

// Drives the component layer through real windows and compares what the objects report with what
// Windows reports for their handles. The LayerTest cases share LayoutForm, which the fixture makes
// under Application before each case and frees after it; the other cases build a small form of
// their own or paint windowless controls into GreenCanvas, an off-screen bitmap. Input arrives as
// messages: sent ones take effect before the call returns, while posted keys need ProcessMessages
// to run the application's loop. Geometry is checked by ExpectBounds, which takes the expected
// values in parent client coordinates.
TFormArgs PlainForm(const char* name, int width, int height) {
  TFormArgs args;
  args.name = name;
  args.caption = name;
  args.bounds = {10, 10, width, height};
  // Without a border the client area is as large as the bounds, so the tests can reckon with 400 x
  // 300 directly.
  args.borderStyle = bsNone;
  return args;
}

// A form laid out like the emergency window: docked panels, buttons in the
// bottom panel (tab order given out of creation order), a memo, a list.
class LayoutForm : public TForm {
 public:
  // The second argument of Docked names the panel that holds a control, and nullptr puts it on the
  // form itself. The panels are made before the controls that name them.
  explicit LayoutForm(TComponent* owner) : TForm(owner, PlainForm("LayoutForm", 400, 300)) {
    Top = new TPanel(this, {Docked("PanelTop", nullptr, alTop, {0, 0, 400, 50}), 0});
    // The given height of 200 does not last: alLeft stretches the panel over what the top and
    // bottom panels leave, 300 - 50 - 40 = 210.
    Side = new TPanel(this, {Docked("PanelSide", nullptr, alLeft, {0, 50, 60, 200}), 0});
    // The last argument of Docked is the tab order. With 0 here and 1 for Rest, all three buttons
    // come before the memo. The border width of 8 does not move the buttons, since they are
    // alNone.
    Buttons = new TPanel(this, {Docked("PanelButtons", nullptr, alBottom, {0, 260, 400, 40}, 0), 8});
    Rest = new TPanel(this, {Docked("PanelRest", nullptr, alClient, {60, 50, 340, 210}, 1), 4});
    // Made before the other two buttons but given tab order 2, so a layer that went by creation
    // order would fail the tab test.
    Exit = new TButton(this, {Docked("ButtonExit", "PanelButtons", alNone, {296, 2, 100, 25}, 2), "E&xit"});
    // The right margin to keep is 400 - 296 - 100 = 4 pixels.
    Exit->SetAnchors(akTop | akRight);
    First = new TButton(this,
                        {Docked("ButtonFirst", "PanelButtons", alNone, {4, 2, 100, 25}, 0), "&End process"});
    Second =
        new TButton(this, {Docked("ButtonSecond", "PanelButtons", alNone, {108, 2, 100, 25}, 1), "&Resume"});
    Memo = new TMemo(this,
                     {.control = Docked("Memo", "PanelRest", alClient, {4, 4, 332, 202}), .text = "intro"});
    Label = new TLabel(this,
                       {.control = Docked("Label", "PanelTop", alNone, {5, 5, 200, 20}), .caption = "Title"});
    Line = new TBevel(this, {Docked("Line", "PanelTop", alBottom, {0, 38, 400, 12})});
  }
  // The form owns all of these. Nothing clears the pointers when a panel is freed alone, so after
  // Rest->Free() neither Rest nor Memo may be used.
  TPanel* Top;
  TPanel* Side;
  TPanel* Buttons;
  TPanel* Rest;
  TButton* Exit;
  TButton* First;
  TButton* Second;
  TMemo* Memo;
  TLabel* Label;
  TBevel* Line;
};

// Converts the window's screen rectangle to its parent's client coordinates, the system in which
// Left and Top are given. The RECT is mapped as two points, its top-left and bottom-right corners.
TBounds WindowBounds(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Checks the object's own numbers for every control and the window's as well where there is one.
// Labels and bevels have no handle, so the cast fails for them and only the object is compared.
void ExpectBounds(TControl* control, TBounds expected) {
  SCOPED_TRACE(control->Name());
  EXPECT_EQ(control->Left(), expected.left);
  EXPECT_EQ(control->Top(), expected.top);
  EXPECT_EQ(control->Width(), expected.width);
  EXPECT_EQ(control->Height(), expected.height);
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    TBounds actual = WindowBounds(windowed->Handle());  // the window agrees with the object
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
  }
}

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override { form = new LayoutForm(Application); }
  void TearDown() override {
    // A test that frees the form itself must set the pointer to null, or it would be freed a
    // second time here.
    if (form) form->Free();
    // Screen outlives the test, so a cursor left at the hourglass would carry over into the next
    // one.
    Screen->SetCursor(crDefault);
  }
  LayoutForm* form = nullptr;
};

TEST_F(LayerTest, ClassChainsNameTWinControlForWindowedControlsOnly) {
  struct Case {
    TObject* object;
    bool windowed;
  };
  TImageList images(nullptr);
  TImage image(nullptr, {});
  // The bar and the list are locals owned by the form. They are destroyed at the end of the test
  // body, before TearDown frees their owner.
  TProgressBar bar(form, {.control = Docked("Bar", "PanelTop", alNone, {0, 0, 50, 10})});
  TListView list(form, {.control = Docked("List", "PanelRest", alNone, {0, 0, 50, 50})});
  const Case cases[] = {{form, true},    {form->Top, true}, {form->Exit, true},   {form->Memo, true},
                        {&bar, true},    {&list, true},     {form->Label, false}, {form->Line, false},
                        {&image, false}, {&images, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object->ClassName());
    EXPECT_EQ(InheritsFromClassName(c.object, "TWinControl"), c.windowed);
    // The lower-case name checks that class names are matched without regard to case.
    EXPECT_TRUE(InheritsFromClassName(c.object, "tcomponent"));
  }
  EXPECT_TRUE(InheritsFromClassName(form, "TCustomForm"));
  EXPECT_TRUE(InheritsFromClassName(form->Label, "TGraphicControl"));
}

TEST_F(LayerTest, ApplicationIsTheRootOfTheComponentSearch) {
  ASSERT_EQ(ApplicationComponent(), Application);
  std::vector<TComponent*> found;
  // A null start makes the search begin at the application component, and it has to go down
  // through the form to reach the panel and the memo.
  CollectComponentsByClass(nullptr, "TWinControl", found);
  auto has = [&](TComponent* c) { return std::find(found.begin(), found.end(), c) != found.end(); };
  EXPECT_TRUE(has(form));
  EXPECT_TRUE(has(form->Buttons));
  EXPECT_TRUE(has(form->Memo));
  // A label is a graphic control without a window, so a search for TWinControl must pass it over.
  EXPECT_FALSE(has(form->Label));
  EXPECT_EQ(form->FindComponent("buttonexit"), form->Exit);  // every control by its name
}

TEST_F(LayerTest, AlignmentDocksPanelsAndAnchorsKeepTheRightMargin) {
  ASSERT_EQ(form->ClientWidth(), 400);
  ASSERT_EQ(form->ClientHeight(), 300);
  ExpectBounds(form->Top, {0, 0, 400, 50});
  ExpectBounds(form->Buttons, {0, 260, 400, 40});
  ExpectBounds(form->Side, {0, 50, 60, 210});
  ExpectBounds(form->Rest, {60, 50, 340, 210});
  ExpectBounds(form->Memo, {4, 4, 332, 202});  // inside the panel's border width 4
  ExpectBounds(form->Line, {0, 38, 400, 12});
  ExpectBounds(form->Exit, {296, 2, 100, 25});

  // The new sizes follow from 640 x 480: the bottom panel starts at 480 - 40 = 440, the side panel
  // is 480 - 50 - 40 = 390 high, and the client panel is 640 - 60 = 580 wide. The memo loses the
  // border on both sides: 580 - 8 = 572 by 390 - 8 = 382.
  form->SetClientSize(640, 480);
  ExpectBounds(form->Top, {0, 0, 640, 50});
  ExpectBounds(form->Buttons, {0, 440, 640, 40});
  ExpectBounds(form->Side, {0, 50, 60, 390});
  ExpectBounds(form->Rest, {60, 50, 580, 390});
  ExpectBounds(form->Memo, {4, 4, 572, 382});
  ExpectBounds(form->Exit, {536, 2, 100, 25});  // anchored right: 4 pixels from the edge
  ExpectBounds(form->First, {4, 2, 100, 25});   // anchored left and top: unmoved

  form->Side->Hide();  // hidden controls give their space away
  ExpectBounds(form->Rest, {0, 50, 640, 390});
}

// Asks the window which font it really uses instead of trusting the object. A negative height is a
// character height in pixels; 0 comes back if the window has no font of its own, because the
// structure then stays zeroed.
int FontHeightOf(TWinControl* control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control->Handle(), WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

// Imitates the system's message: both words of wParam carry the DPI and lParam points to the
// proposed window rectangle. Because it is sent, the form has handled the change by the time this
// returns.
void ChangeDpi(TCustomForm* form, int dpi, RECT suggested) {
  SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

TEST_F(LayerTest, ADpiChangeLaysEverythingOutAgainFromTheNewScaleAndBack) {
  ChangeDpi(form, 144, {10, 10, 610, 460});
  EXPECT_EQ(form->Scale().Dpi(), 144);
  ASSERT_EQ(form->ClientWidth(), 600);
  ASSERT_EQ(form->ClientHeight(), 450);
  ExpectBounds(form->Top, {0, 0, 600, 75});
  ExpectBounds(form->Buttons, {0, 390, 600, 60});
  ExpectBounds(form->Side, {0, 75, 90, 315});
  ExpectBounds(form->Rest, {90, 75, 510, 315});
  ExpectBounds(form->Memo, {6, 6, 498, 303});  // the panel's border width, 4 at 96 dpi, is 6
  ExpectBounds(form->Line, {0, 57, 600, 18});
  ExpectBounds(form->Label, {8, 8, 300, 30});
  ExpectBounds(form->First, {6, 3, 150, 38});
  ExpectBounds(form->Exit, {444, 3, 150, 38});  // anchored right: 6 pixels from the edge
  EXPECT_EQ(FontHeightOf(form->Exit), -17);     // -11 at 96 dpi
  EXPECT_EQ(FontHeightOf(form->Memo), -17);

  // The anchors hold at the new DPI's distances when the form is resized.
  form->SetClientSize(900, 600);
  // The margin is now 6 pixels, so the left edge is 900 - 6 - 150 = 744.
  ExpectBounds(form->Exit, {744, 3, 150, 38});

  // The way back must give the first layout exactly, although the sizes were rounded and the form
  // was resized in between.
  ChangeDpi(form, 96, {10, 10, 410, 310});
  ExpectBounds(form->Top, {0, 0, 400, 50});
  ExpectBounds(form->Memo, {4, 4, 332, 202});
  ExpectBounds(form->Exit, {296, 2, 100, 25});
  EXPECT_EQ(FontHeightOf(form->Exit), -11);
}

TEST(ImageListTest, AListOnAFormTakesItsScaleAndKeepsItsPicturesWhenItChanges) {
  auto* form = new TForm(Application, PlainForm("ImagesForm", 300, 200));
  auto* images = new TImageList(form, {"Images", 16, 16});
  // LoadIcon returns a shared system icon, which must not be destroyed, so it can be added twice
  // and simply left.
  HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  ASSERT_EQ(images->AddIcon(icon), 0);
  ASSERT_EQ(images->AddIcon(icon), 1);
  ChangeDpi(form, 144, {0, 0, 450, 300});
  // The pictures were declared as 16 x 16, and 16 * 1.5 = 24.
  int width = 0, height = 0;
  ImageList_GetIconSize(images->Handle(), &width, &height);
  EXPECT_EQ(width, 24);
  EXPECT_EQ(height, 24);
  EXPECT_EQ(images->Width(), 24);
  EXPECT_EQ(images->Count(), 2);  // same list, same indices
  IMAGEINFO info{};
  // Index 1 is the last picture, so a valid answer shows that both survived the change. The
  // rectangle is the picture's place in the list's bitmap, and its width shows that the picture
  // itself has the new size.
  ASSERT_TRUE(ImageList_GetImageInfo(images->Handle(), 1, &info));
  EXPECT_EQ(info.rcImage.right - info.rcImage.left, 24);
  form->Free();
}

TEST_F(LayerTest, TabOrderFollowsTheGivenOrderAcrossPanels) {
  ASSERT_EQ(form->First->TabOrder(), 0);
  ASSERT_EQ(form->Second->TabOrder(), 1);
  ASSERT_EQ(form->Exit->TabOrder(), 2);
  form->Show();
  PumpMessages();
  form->First->SetFocus();
  std::vector<HWND> visited;
  // Four steps make a full round: from First to Second, Exit, the memo in the other panel, and
  // back to First.
  for (int i = 0; i < 4; ++i) {
    // Tab as the user types it: through the application's dialog navigation.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0x000F0001);
    // The key is posted because the dialog navigation works on messages taken from the queue; a
    // sent one would go straight to the window procedure and move nothing. The focus has moved
    // when this returns, so it can be read next.
    Application->ProcessMessages();
    visited.push_back(GetFocus());
  }
  const std::vector<HWND> expected{form->Second->Handle(), form->Exit->Handle(), form->Memo->Handle(),
                                   form->First->Handle()};
  EXPECT_EQ(visited, expected);
}

TEST_F(LayerTest, AccessKeysClickTheirButtons) {
  std::vector<std::string> clicks;
  for (TButton* b : {form->First, form->Second, form->Exit})
    b->OnClick = [&clicks](TObject* sender) { clicks.push_back(static_cast<TButton*>(sender)->Name()); };
  form->Show();
  PumpMessages();
  form->First->SetFocus();
  // The letters are those marked by & in the captions: x in "E&xit", r in "&Resume", e in "&End
  // process". The order differs from the tab order, so a click on whichever button comes next
  // would be noticed.
  for (char key : {'x', 'r', 'e'}) {
    PostMessageW(GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(key), 0x20000001);  // Alt held
    Application->ProcessMessages();
  }
  EXPECT_EQ(clicks, (std::vector<std::string>{"ButtonExit", "ButtonSecond", "ButtonFirst"}));
  // A disabled button must ignore PerformClick, so the list afterwards holds only the click on
  // Exit.
  form->Second->SetEnabled(false);
  clicks.clear();
  form->Second->PerformClick();
  // The button answers BM_CLICK by notifying its parent, and the layer has to hand that back to
  // the button before OnClick can run.
  SendMessageW(form->Exit->Handle(), BM_CLICK, 0, 0);  // reflected BN_CLICKED
  EXPECT_EQ(clicks, (std::vector<std::string>{"ButtonExit"}));
}

TEST_F(LayerTest, CloseAsksOnCloseAndHidesOrStays) {
  int closes = 0;
  TCloseAction answer = caHide;
  // The action arrives set to caHide, and the handler may replace it. The answer is captured by
  // reference, so the test can change it between two closings without a new handler.
  form->OnClose = [&](TObject* sender, TCloseAction& action) {
    EXPECT_EQ(sender, form);
    EXPECT_EQ(action, caHide);
    ++closes;
    action = answer;
  };
  form->Show();
  ASSERT_TRUE(IsWindowVisible(form->Handle()));
  answer = caNone;
  // The first closing comes as a window message and the second through Close(); both must ask the
  // handler exactly once.
  SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  EXPECT_FALSE(form->Closed());
  answer = caHide;
  form->Close();
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
  EXPECT_TRUE(form->Closed());
  EXPECT_FALSE(Application->Terminated());  // not the main form
}

TEST_F(LayerTest, ActivationRaisesOnActivate) {
  int activations = 0;
  form->OnActivate = [&](TObject*) { ++activations; };
  form->Show();
  PumpMessages();
  // The system may activate a window more than once while it is being shown, so only a lower limit
  // is checked.
  EXPECT_GE(activations, 1);
  EXPECT_TRUE(form->Active());
  EXPECT_EQ(GetFocus(), form->First->Handle());  // the first control in tab order, not the form
}

// Told when the components it watches go.
class Watcher : public TComponent {
 public:
  // Has no owner because the test keeps it as a local, which its scope destroys.
  Watcher() : TComponent(nullptr) {}
  std::vector<TComponent*> gone;

 protected:
  // Runs while the component is being removed, so the pointer is only stored and must not be used
  // to reach the object. Other operations are ignored, which lets the size of the list count
  // removals alone.
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == TOperation::Remove) gone.push_back(component);
  }
};

TEST_F(LayerTest, OwnedControlsGoWithTheForm) {
  Watcher watcher;
  form->Exit->FreeNotification(&watcher);
  form->Memo->FreeNotification(&watcher);
  // The handles are read now because the objects that hold them are gone after Free().
  HWND exitWindow = form->Exit->Handle();
  HWND formWindow = form->Handle();
  std::vector<std::string> events;
  form->OnDestroy = [&](TObject*) { events.push_back("destroy"); };
  form->Free();
  // Keeps TearDown from freeing the form again.
  form = nullptr;
  EXPECT_EQ(events, std::vector<std::string>{"destroy"});
  // One entry for each watched control; a control that announced its end twice would make the
  // count too high.
  EXPECT_EQ(watcher.gone.size(), 2u);
  EXPECT_FALSE(IsWindow(exitWindow));
  EXPECT_FALSE(IsWindow(formWindow));
  EXPECT_EQ(Application->FindComponent("LayoutForm"), nullptr);
}

TEST_F(LayerTest, FreeingAPanelTakesItsChildrenAndTheFormForgetsThem) {
  HWND memoWindow = form->Memo->Handle();
  // The form owns both the panel and the memo, while the panel is the memo's parent. Freeing the
  // panel must therefore also take both out of the form's list, or TearDown would reach them again
  // through their owner.
  form->Rest->Free();
  EXPECT_EQ(form->FindComponent("Memo"), nullptr);
  EXPECT_EQ(form->FindComponent("PanelRest"), nullptr);
  EXPECT_FALSE(IsWindow(memoWindow));
}

TEST_F(LayerTest, ReflectedNotificationsReachTheControl) {
  int entered = 0;
  int clicked = 0;
  form->Memo->OnEnter = [&](TObject*) { ++entered; };
  form->Memo->OnClick = [&](TObject*) { ++clicked; };
  form->Show();
  PumpMessages();
  // Showing the form gave the focus to First, so this is the memo's first and only entry.
  form->Memo->SetFocus();
  EXPECT_EQ(entered, 1);
  // An edit control sends its parent no click notification, so the layer has to make OnClick out
  // of the button going down and up.
  SendMessageW(form->Memo->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(form->Memo->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(clicked, 1);
  // The memo's colours come back through its parent's WM_CTLCOLOREDIT.
  form->Memo->SetColor(RGB(0, 0x25, 0));
  HDC dc = GetDC(form->Memo->Handle());
  // Sent to the panel because an edit control asks its parent for colours. The answer has two
  // parts: the returned brush fills the background, and the background colour set in the DC goes
  // behind the text.
  LRESULT brush = SendMessageW(form->Rest->Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                               reinterpret_cast<LPARAM>(form->Memo->Handle()));
  EXPECT_NE(brush, 0);
  EXPECT_EQ(GetBkColor(dc), RGB(0, 0x25, 0));
  ReleaseDC(form->Memo->Handle(), dc);
  EXPECT_EQ(TWinControl::FromHandle(form->Memo->Handle()), form->Memo);
  EXPECT_EQ(TWinControl::FromHandle(form->Rest->Handle()), form->Rest);
  // A window that does not belong to the layer has no object, and the lookup must say so with
  // null.
  EXPECT_EQ(TWinControl::FromHandle(GetDesktopWindow()), nullptr);
  EXPECT_EQ(form->Memo->Text(), "intro");
}

TEST_F(LayerTest, HourglassCoversEveryWindowOfTheApplication) {
  Screen->SetCursor(crHourGlass);
  // Imitates the mouse moving over a button's client area. TRUE tells the system that the cursor
  // is set, so nobody else replaces it.
  LRESULT handled =
      SendMessageW(form->Exit->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form->Exit->Handle()),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(handled, TRUE);
  // System cursors are shared, so loading the same one again gives the same handle and the two can
  // be compared.
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
  Screen->SetCursor(crDefault);
  // The arrow must return at once, without waiting for the next mouse message.
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_GT(Screen->Width(), 0);
  EXPECT_EQ(Screen->Height(), GetSystemMetrics(SM_CYSCREEN));
}

// Paints `control` on a green 64 x 32 bitmap and returns the colour at (x, y).
class GreenCanvas {
 public:
  GreenCanvas() {
    {
      TWindowDc screen(nullptr);
      dc_.Reset(CreateCompatibleDC(screen.Get()));
      // Made from the screen DC because a new memory DC holds a 1 x 1 monochrome bitmap, and a
      // bitmap compatible with that would have no colours.
      bitmap_.Reset(CreateCompatibleBitmap(screen.Get(), 64, 32));
    }
    // The selection needs both handles, which exist only now; hence the optional.
    selected_.emplace(dc_.Get(), bitmap_.Get());
    RECT all{0, 0, 64, 32};
    TBrushHandle green(CreateSolidBrush(RGB(0, 128, 0)));
    FillRect(dc_.Get(), &all, green.Get());
  }
  HDC Dc() const { return dc_.Get(); }
  COLORREF At(int x, int y) const { return GetPixel(dc_.Get(), x, y); }

 private:
  // Declared in the order they are made: the bitmap leaves the DC before either goes.
  TMemoryDc dc_;
  TBitmapHandle bitmap_;
  std::optional<TSelectedObject> selected_;
};

TEST(GraphicControlTest, TransparentImageLeavesOutTheBottomLeftColour) {
  // A 4 x 4 picture: magenta (its bottom-left pixel) around a red centre.
  TBitmapHandle picture(CreateCompatibleBitmap(TWindowDc(nullptr).Get(), 4, 4));
  {
    // The block ends the selection before the picture is used again, since a bitmap can be
    // selected into only one DC at a time.
    TMemoryDc dc(CreateCompatibleDC(nullptr));
    TSelectedObject selected(dc.Get(), picture.Get());
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        SetPixel(dc.Get(), x, y,
                 (x == 1 || x == 2) && (y == 1 || y == 2) ? RGB(255, 0, 0) : RGB(255, 0, 255));
  }

  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent);
    TImageArgs args;
    args.control.bounds = {10, 10, 70, 70};
    args.transparent = transparent;
    TImage image(nullptr, args);
    // SetPicture takes the handle over, so each round gives away a copy and keeps the original for
    // the next.
    TBitmapHandle copy(static_cast<HBITMAP>(CopyImage(picture.Get(), IMAGE_BITMAP, 0, 0, 0)));
    image.SetPicture(std::move(copy));
    EXPECT_EQ(image.Width(), 4);  // sized to the picture
    GreenCanvas canvas;
    image.Paint(canvas.Dc());
    // The image starts at (10, 10), so (11, 11) is the picture's red pixel (1, 1) and (10, 10) its
    // magenta corner.
    EXPECT_EQ(canvas.At(11, 11), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(10, 10), transparent ? RGB(0, 128, 0) : RGB(255, 0, 255));
  }
}

TEST(GraphicControlTest, TransparentLabelKeepsTheBackgroundAndUsesItsFont) {
  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent);
    TLabelArgs args;
    args.control.bounds = {0, 0, 64, 32};
    args.control.font = TFontSpec{"Tahoma", -20, true, clWhite};
    args.control.color = RGB(0, 0, 255);
    args.caption = "WM";
    args.transparent = transparent;
    TLabel label(nullptr, args);
    GreenCanvas canvas;
    label.Paint(canvas.Dc());
    // This point lies near the bottom right corner, away from the text, so it shows the background
    // alone.
    EXPECT_EQ(canvas.At(62, 30), transparent ? RGB(0, 128, 0) : RGB(0, 0, 255));
    int white = 0;
    // Neither background is white, so every white pixel belongs to the text. Blended edge pixels
    // do not count, which is why the limit is low.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) white += canvas.At(x, y) == RGB(255, 255, 255);
    EXPECT_GT(white, 20);  // the text in the label's own colour
  }
}

TEST(ImageListTest, AddIconReturnsTheNewIndexOrMinusOne) {
  TImageList images(nullptr);
  ASSERT_NE(images.Handle(), nullptr);
  HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  EXPECT_EQ(images.AddIcon(icon), 0);
  EXPECT_EQ(images.AddIcon(icon), 1);
  // A null icon must be refused without changing the list, so the count below stays at 2.
  EXPECT_EQ(images.AddIcon(nullptr), -1);
  EXPECT_EQ(images.Count(), 2);
  int width = 0, height = 0;
  ImageList_GetIconSize(images.Handle(), &width, &height);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
}

TEST(ListViewTest, OwnerDataSwitchCreatesTheWindowAnewWithItsColumns) {
  auto* form = new TForm(Application, PlainForm("ListForm", 300, 200));
  TImageList images(nullptr);
  TListViewArgs args;
  args.control = Docked("List", nullptr, alClient, {0, 0, 300, 200});
  args.columns = {{"One", 80, taLeftJustify}, {"Two", 60, taRightJustify}};
  auto* list = new TListView(form, args);
  list->SetSmallImages(&images);
  HWND before = list->Handle();
  ASSERT_FALSE(GetWindowLongPtrW(before, GWL_STYLE) & LVS_OWNERDATA);
  // A list view takes LVS_OWNERDATA only when it is created, so the layer has to destroy the
  // window and make another. Whatever the old window held must be given to the new one: columns,
  // image list, bounds and the link from handle to object.
  list->SetOwnerData(true);
  EXPECT_FALSE(IsWindow(before));
  EXPECT_TRUE(GetWindowLongPtrW(list->Handle(), GWL_STYLE) & LVS_OWNERDATA);
  EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(list->Handle())), 2);
  EXPECT_EQ(ListView_GetColumnWidth(list->Handle(), 1), 60);
  EXPECT_EQ(ListView_GetImageList(list->Handle(), LVSIL_SMALL), images.Handle());
  EXPECT_EQ(WindowBounds(list->Handle()).width, 300);
  EXPECT_EQ(TWinControl::FromHandle(list->Handle()), list);
  list->SetItemCount(5);
  EXPECT_EQ(list->ItemCount(), 5);
  // Frees the list while the image list it uses still exists, since that is a local of this test.
  form->Free();
}

// The item-draw handler colours the items it names and leaves the others to the list.
TEST(ListViewTest, CustomDrawColoursOnlyTheItemsItMarks) {
  // The red part is the lowest byte, as in a COLORREF: blue 0x10, green 0x10, red 0xA0.
  constexpr TColor marked = 0x1010A0;  // a dark red
  auto* form = new TForm(Application, PlainForm("DrawForm", 300, 200));
  TListViewArgs args;
  args.control = Docked("List", nullptr, alClient, {0, 0, 300, 200});
  args.columns = {{"One", 200, taLeftJustify}, {"Two", 60, taLeftJustify}};
  args.ownerData = true;
  args.rowSelect = true;
  auto* list = new TListView(form, args);
  list->SetColor(0x002500);
  // An owner-data list stores no texts, so each caption is made when the list asks for it.
  list->OnData = [](TObject*, TListItem& item) { item.Caption = "row " + std::to_string(item.Index()); };
  std::vector<int> asked;
  list->OnCustomDrawItem = [&](TObject*, int itemIndex, TListItemLook& look) {
    asked.push_back(itemIndex);
    // For the other items the look stays as it came, which must leave them in the list's own
    // colour.
    if (itemIndex == 1) look.backgroundColor = marked;
  };
  list->SetItemCount(3);
  form->Show();
  PumpMessages();
  // RDW_UPDATENOW paints before the call returns, so the pixels can be read straight afterwards.
  RedrawWindow(list->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

  auto backgroundOf = [&](int index) {
    RECT rect{};
    ListView_GetItemRect(list->Handle(), index, &rect, LVIR_LABEL);
    HDC dc = GetDC(list->Handle());
    // Four pixels inside the right edge of the 200 pixel wide first column, where the short
    // caption does not reach.
    const COLORREF pixel = GetPixel(dc, rect.right - 4, (rect.top + rect.bottom) / 2);
    ReleaseDC(list->Handle(), dc);
    return pixel;
  };
  EXPECT_EQ(backgroundOf(1), ColorToRGB(marked));
  EXPECT_EQ(backgroundOf(0), ColorToRGB(0x002500));
  EXPECT_EQ(backgroundOf(2), ColorToRGB(0x002500));
  // Looks for each item instead of comparing the whole sequence, because repeated painting may ask
  // for an item several times.
  for (int item : {0, 1, 2}) EXPECT_NE(std::find(asked.begin(), asked.end(), item), asked.end()) << item;
  form->Free();
}

}  // namespace
