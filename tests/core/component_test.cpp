/*
 * Pins down who frees a component and who hears of it. Probes write their destruction and the
 * removals they are told of to a log owned by the test, and the tests compare its entries. Owned
 * probes are created with new and freed by their owner, unless a test deletes one itself to watch
 * the news spread. The log has to be declared before any probe on the stack, because destructors
 * still write to it.
 */
#include "core/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what it is told and when it is destroyed.
class Probe : public TComponent {
 public:
  Probe(TComponent* owner, std::string name, std::vector<std::string>* log)
      : TComponent(owner), log_(log) {
    SetName(std::move(name));
  }
  // Runs before the TComponent destructor, so the name is still there and an owner's line comes
  // before those of the components it frees.
  ~Probe() override { log_->push_back("destroy " + Name()); }
  QUELLON_CLASS_INFO(Probe, TComponent)

 protected:
  // May run when the Probe part of c is already gone; only its TComponent part, such as the name,
  // can be used.
  void Notification(TComponent* c, TOperation op) override {
    if (op == TOperation::Remove) log_->push_back(Name() + " told " + c->Name() + " gone");
  }

 private:
  std::vector<std::string>* log_;
};

class SubProbe : public Probe {
 public:
  using Probe::Probe;
  QUELLON_CLASS_INFO(SubProbe, Probe)
};

TEST(Component, OwnerFreesOwnedComponentsLastFirst) {
  std::vector<std::string> log;
  auto* owner = new Probe(nullptr, "owner", &log);
  new Probe(owner, "a", &log);
  new Probe(owner, "b", &log);
  ASSERT_EQ(owner->ComponentCount(), 2);
  // Names are found regardless of case: "B" finds "b", the second component, at index 1.
  EXPECT_EQ(owner->FindComponent("B"), owner->Components(1));
  EXPECT_EQ(owner->FindComponent("c"), nullptr);
  delete owner;
  std::vector<std::string> expected{"destroy owner", "destroy b", "destroy a"};
  std::vector<std::string> destroys;
  // Removal notices land in the same log and are left out, as only the order of destruction counts
  // here.
  for (auto& l : log)
    if (l.rfind("destroy", 0) == 0) destroys.push_back(l);
  EXPECT_EQ(destroys, expected);
}

TEST(Component, SiblingsAndListenersAreToldOfDestruction) {
  std::vector<std::string> log;
  Probe owner(nullptr, "owner", &log);
  auto* a = new Probe(&owner, "a", &log);
  new Probe(&owner, "b", &log);
  Probe outsider(nullptr, "outsider", &log);
  // The outsider shares no owner with a, so it hears of the deletion only through this request.
  a->FreeNotification(&outsider);
  delete a;
  EXPECT_NE(std::find(log.begin(), log.end(), "outsider told a gone"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "b told a gone"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "owner told a gone"), log.end());
  // Deleting an owned component also takes it off its owner's list, so the owner will not free it
  // again.
  EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST(Component, ListenerGoingFirstIsForgotten) {
  std::vector<std::string> log;
  auto* watched = new Probe(nullptr, "watched", &log);
  Probe stays(nullptr, "stays", &log);
  watched->FreeNotification(&stays);
  {
    Probe gone(nullptr, "gone", &log);
    watched->FreeNotification(&gone);
  }
  // Drops the lines written when the inner probe went, leaving just what the deletion below
  // causes.
  log.clear();
  // Telling the listener that went first would touch freed memory (ASan) and log it.
  delete watched;
  EXPECT_EQ(log, (std::vector<std::string>{"destroy watched", "stays told watched gone"}));
}

TEST(Component, ClassInfoChainNamesEveryParent) {
  std::vector<std::string> log;
  SubProbe p(nullptr, "p", &log);
  std::vector<std::string> chain;
  // Follows the parent pointers from the most derived class until the root, whose parent is null.
  for (const TClassInfo* c = &p.ClassInfo(); c; c = c->parent) chain.push_back(c->name);
  EXPECT_EQ(chain, (std::vector<std::string>{"SubProbe", "Probe", "TComponent", "TPersistent", "TObject"}));
  EXPECT_STREQ(p.ClassName(), "SubProbe");
  EXPECT_THROW(p.Components(0), std::out_of_range);
}

}  // namespace
