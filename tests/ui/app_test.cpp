// The application's run loop ends with its main form; a separate program,
// because an application that has terminated stays terminated.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/controls/form.h"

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

}  // namespace
