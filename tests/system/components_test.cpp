/*
 * Checks class-name matching and the collecting of components over a small owner tree. The test
 * classes form a chain of class names to walk, and the fixture builds the tree anew for each test.
 * A collecting call takes a root and a class name and refills the caller's list, which the tests
 * mostly compare by component names. A null root goes through the registered application
 * component, a state shared beyond the fixture.
 */
#include "system/components.h"

#include <gtest/gtest.h>

namespace {

class TControl : public TComponent {
 public:
  TControl(TComponent* owner, const char* name) : TComponent(owner) { SetName(name); }
  QUELLON_CLASS_INFO(TControl, TComponent)
};
class TWinControl : public TControl {
 public:
  using TControl::TControl;
  QUELLON_CLASS_INFO(TWinControl, TControl)
};
class TButton : public TWinControl {
 public:
  using TWinControl::TWinControl;
  QUELLON_CLASS_INFO(TButton, TWinControl)
};
class TLabel : public TControl {
 public:
  using TControl::TControl;
  QUELLON_CLASS_INFO(TLabel, TControl)
};

std::vector<std::string> Names(const std::vector<TComponent*>& list) {
  std::vector<std::string> names;
  for (TComponent* c : list) names.push_back(c->Name());
  return names;
}

// app -> form1 (panel1 -> button1, label1), form2 (button2)
class ComponentTree : public ::testing::Test {
 protected:
  // The raw pointers are not kept: later calls reach these components through the owner handed to
  // each constructor. The order of creation matters, since the tests expect siblings in it.
  ComponentTree() {
    app.SetName("app");
    auto* form1 = new TWinControl(&app, "form1");
    auto* panel1 = new TWinControl(form1, "panel1");
    new TButton(panel1, "button1");
    new TLabel(panel1, "label1");
    auto* form2 = new TWinControl(&app, "form2");
    new TButton(form2, "button2");
  }
  // Constructed before the constructor body runs, so the body can already hand out its address as
  // owner.
  TComponent app{nullptr};
};

TEST_F(ComponentTree, InheritsFromClassNameWalksTheParents) {
  TButton button(nullptr, "b");
  EXPECT_TRUE(InheritsFromClassName(&button, "TButton"));
  EXPECT_TRUE(InheritsFromClassName(&button, "twincontrol"));
  EXPECT_TRUE(InheritsFromClassName(&button, "TOBJECT"));
  EXPECT_FALSE(InheritsFromClassName(&button, "TLabel"));
  // Starts with a real class name, so a comparison of prefixes would wrongly accept it.
  EXPECT_FALSE(InheritsFromClassName(&button, "TWinControlX"));
  EXPECT_FALSE(InheritsFromClassName(nullptr, "TObject"));
}

TEST_F(ComponentTree, EmptyClassNameTakesEveryComponentParentsFirst) {
  std::vector<TComponent*> list{&app};  // cleared first
  CollectComponentsByClass(&app, "", list);
  EXPECT_EQ(Names(list),
            (std::vector<std::string>{"form1", "panel1", "button1", "label1", "form2", "button2"}));
}

TEST_F(ComponentTree, ClassNameInAnyCaseFindsTheSameComponents) {
  std::vector<TComponent*> exact, lower;
  CollectComponentsByClass(&app, "TWinControl", exact);
  CollectComponentsByClass(&app, "twincontrol", lower);
  // Derived classes count: both buttons match through TButton's parent, while label1 is left out
  // because TLabel descends from TControl directly.
  EXPECT_EQ(Names(exact), (std::vector<std::string>{"form1", "panel1", "button1", "form2", "button2"}));
  EXPECT_EQ(exact, lower);
}

TEST_F(ComponentTree, NullOwnerMeansTheRegisteredApplication) {
  std::vector<TComponent*> list{&app};
  CollectComponentsByClass(nullptr, "TButton", list);
  EXPECT_TRUE(list.empty());  // no application registered
  SetApplicationComponent(&app);
  CollectComponentsByClass(nullptr, "TButton", list);
  // Reset before the fixture destroys app, which would otherwise stay registered for later tests.
  SetApplicationComponent(nullptr);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"button1", "button2"}));
}

}  // namespace
