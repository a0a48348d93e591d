/*
 * Walks the component tree recursively and keeps the components whose class, or a parent class
 * reached through the class info chain, has the wanted name. The starting owner itself is not
 * added.
 */
#include "system/components.h"

#include "base/ascii_text.h"

namespace {

void CollectUnder(const TComponent* owner, std::string_view className, std::vector<TComponent*>& list) {
  for (int i = 0; i < owner->ComponentCount(); ++i) {
    TComponent* component = owner->Components(i);
    if (className.empty() || InheritsFromClassName(component, className)) list.push_back(component);
    // Descends whether or not this component matched, so a match below a parent of another class
    // is still found.
    CollectUnder(component, className, list);
  }
}

}  // namespace

bool InheritsFromClassName(const TObject* object, std::string_view className) {
  if (object == nullptr) return false;
  for (const TClassInfo* info = &object->ClassInfo(); info != nullptr; info = info->parent)
    if (SameTextAscii(info->name, className)) return true;
  return false;
}

void CollectComponentsByClass(TComponent* owner, std::string_view className, std::vector<TComponent*>& list) {
  list.clear();
  if (owner == nullptr) owner = ApplicationComponent();
  if (owner != nullptr) CollectUnder(owner, className, list);
}
