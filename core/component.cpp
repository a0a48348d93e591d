#include "core/component.h"

#include <algorithm>
#include <stdexcept>

#include "base/ascii_text.h"

namespace {

void Erase(std::vector<TComponent*>& list, TComponent* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

const TClassInfo& TObject::StaticClassInfo() {
  static const TClassInfo info{"TObject", nullptr};
  return info;
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  destroying_ = true;
  // Tell everybody who watches this component, and stop watching others.
  while (!listeners_.empty()) {
    TComponent* listener = listeners_.back();
    listeners_.pop_back();
    Erase(listener->watched_, this);
    listener->Notification(this, TOperation::Remove);
  }
  while (!watched_.empty()) {
    TComponent* watched = watched_.back();
    watched_.pop_back();
    Erase(watched->listeners_, this);
  }
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) throw std::out_of_range("List index out of bounds");
  return components_[static_cast<size_t>(index)];
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameTextAscii(c->name_, name)) return c;
  return nullptr;
}

void TComponent::FreeNotification(TComponent* listener) {
  if (!listener || listener == this) return;
  if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
  listeners_.push_back(listener);
  listener->watched_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* listener) {
  if (!listener) return;
  Erase(listeners_, listener);
  Erase(listener->watched_, this);
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::DestroyComponents() {
  while (!components_.empty()) components_.back()->Free();  // each removes itself
}

void TComponent::InsertComponent(TComponent* component) {
  component->owner_ = this;
  components_.push_back(component);
  Notification(component, TOperation::Insert);
}

void TComponent::RemoveComponent(TComponent* component) {
  Erase(components_, component);
  component->owner_ = nullptr;
  // The owner and every other owned component may hold a reference to it.
  Notification(component, TOperation::Remove);
  for (TComponent* sibling : std::vector<TComponent*>(components_))
    sibling->Notification(component, TOperation::Remove);
}
