#pragma once
// The component base of resume: run-time class names, ownership and destruction
// notification. Every form, control, store and binding derives from TComponent.

#include <string>
#include <string_view>
#include <vector>

// Run-time description of a class: its name and its parent's description.
// Searching components by class name walks this chain (see system/components).
struct TClassInfo {
  const char* name;
  const TClassInfo* parent;
};

// Declares the class information of a class derived from TObject.
#define QUELLON_CLASS_INFO(Class, Parent)                             \
  static const TClassInfo& StaticClassInfo() {                        \
    static const TClassInfo info{#Class, &Parent::StaticClassInfo()}; \
    return info;                                                      \
  }                                                                   \
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

// The root of every class that takes part in class-name searches.
class TObject {
 public:
  virtual ~TObject() = default;
  static const TClassInfo& StaticClassInfo();
  virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }
  const char* ClassName() const { return ClassInfo().name; }
};

class TPersistent : public TObject {
 public:
  QUELLON_CLASS_INFO(TPersistent, TObject)
};

enum class TOperation { Insert, Remove };

// A component is owned by another component (or by nobody) and frees the
// components it owns when it is destroyed. Components that asked for it through
// FreeNotification, and the owner with all its other components, are told of a
// destruction through Notification(component, Remove) before memory goes away.
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  QUELLON_CLASS_INFO(TComponent, TPersistent)

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  // Owned component by position; throws std::out_of_range on a bad index.
  TComponent* Components(int index) const;
  // The owned component with this name (ASCII case-insensitive), or nullptr.
  TComponent* FindComponent(std::string_view name) const;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // `listener` is told (Notification with Remove) when this component is destroyed.
  void FreeNotification(TComponent* listener);
  void RemoveFreeNotification(TComponent* listener);

  bool Destroying() const { return destroying_; }

  // Runs while the most derived object still exists, before it is deleted by its
  // owner or by Free (forms raise OnDestroy here).
  virtual void BeforeDestruction() {}
  // BeforeDestruction, then delete: how a component that is not freed by its owner goes.
  void Free() {
    BeforeDestruction();
    delete this;
  }

 protected:
  // Told when `component` is inserted into or removed from the owner's
  // components, or when a component this one watches is destroyed.
  virtual void Notification(TComponent* component, TOperation operation);
  // Frees every owned component, the last one first. Derived destructors call
  // it while their own state still exists; the base destructor calls it again.
  void DestroyComponents();

 private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> listeners_;  // told when this component goes
  std::vector<TComponent*> watched_;    // components this one listens to
  std::string name_;
  bool destroying_ = false;
};
