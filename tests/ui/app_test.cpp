// The application's run loop: it ends with its main form, or with a fault of a
// handler, which it raises again; a separate program, because a run that has
// ended stays ended until ResetRun.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/controls/window_creation_error.h"

namespace {

std::vector<std::string> events;

class MainForm : public TForm {
 public:
  explicit MainForm(TComponent* owner) : TForm(owner, Args()) {
    OnCreate = [](TObject*) {
      events.push_back("create");
      EXPECT_NE(Application->MainForm(), nullptr);  // the first form is the main form already
    };
    OnClose = [](TObject*, TCloseAction&) { events.push_back("close"); };
    OnDestroy = [](TObject*) { events.push_back("destroy"); };
  }
  static TFormArgs Args() {
    TFormArgs args;
    args.name = "MainForm";
    args.bounds = {0, 0, 200, 100};
    return args;
  }
};

TEST(ApplicationTest, ClosingTheMainFormEndsTheRunLoop) {
  Application->SetTitle("Quellon test");
  auto* main = Application->CreateForm<MainForm>();
  auto* other = Application->CreateForm<MainForm>();
  EXPECT_EQ(Application->MainForm(), main);
  EXPECT_EQ(events, (std::vector<std::string>{"create", "create"}));
  other->Free();
  main->Show();
  // The close request arrives while the loop runs, as a click on Exit would.
  PostMessageW(main->Handle(), WM_CLOSE, 0, 0);
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(main->Closed());
  EXPECT_EQ(events.back(), "close");
  // Run after the end returns at once, and so does a form that is closed again.
  Application->Run();
  main->Free();
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(events.back(), "destroy");
}

// A handler that throws: the exception must not cross user32 (the button's
// click comes through the parent's window procedure), the application keeps it,
// tells OnException once, ends the run and raises it in its own loops.
TEST(ApplicationTest, AFaultInAHandlerEndsTheRunAndComesOutOfTheLoop) {
  Application->ResetRun();
  auto* form = Application->CreateForm<MainForm>();
  TButtonArgs buttonArgs;
  buttonArgs.caption = "Go";
  buttonArgs.control.bounds = {4, 4, 60, 24};
  auto* button = new TButton(form, buttonArgs);
  int clicks = 0;
  button->OnClick = [&](TObject*) {
    ++clicks;
    throw std::runtime_error("handler fault");
  };
  std::vector<std::string> told;
  Application->OnException = [&](std::exception_ptr fault) {
    try {
      std::rethrow_exception(fault);
    } catch (const std::exception& e) {
      told.push_back(e.what());
    }
  };
  form->Show();
  // Two clicks queued: the second must not run once the first has faulted.
  PostMessageW(button->Handle(), BM_CLICK, 0, 0);
  PostMessageW(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_THROW(Application->Run(), std::runtime_error);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(told, std::vector<std::string>{"handler fault"});
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(Application->FaultPending());
  // Every loop that runs later (an outer one, a nested one) raises it again.
  EXPECT_THROW(Application->ProcessMessages(), std::runtime_error);
  // The second click is still queued; it may run in a new run, without the fault.
  button->OnClick = [&](TObject*) { ++clicks; };
  Application->OnException = nullptr;
  Application->ResetRun();
  EXPECT_FALSE(Application->FaultPending());
  EXPECT_NO_THROW(Application->ProcessMessages());
  EXPECT_EQ(clicks, 2);
  form->Free();
}

// A control whose window cannot be made (here: a child of a window that does
// not exist) reports it instead of living on without a window.
class OrphanControl : public TWinControl {
 public:
  explicit OrphanControl(TComponent* owner) : TWinControl(owner) {
    CreateHandle({.className = L"BUTTON",
                  .style = WS_CHILD,
                  .bounds = {0, 0, 10, 10},
                  .parent = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFF0))});
  }
};

TEST(ApplicationTest, AWindowThatCannotBeCreatedIsAnError) {
  const int before = Application->ComponentCount();
  try {
    new OrphanControl(Application);
    ADD_FAILURE() << "no error";
  } catch (const EWindowCreationError& e) {
    EXPECT_EQ(e.LastError(), static_cast<unsigned long>(ERROR_INVALID_WINDOW_HANDLE));
  }
  EXPECT_EQ(Application->ComponentCount(), before);  // nothing half-made stays owned
}

}  // namespace
