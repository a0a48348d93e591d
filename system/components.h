#pragma once
// Searches of the component tree by class name.

#include <string_view>
#include <vector>

#include "core/component_root.h"

// True when `object`'s class or one of its parents is named `className`
// (ASCII case-insensitive); false for null.
bool InheritsFromClassName(const TObject* object, std::string_view className);

// Clears `list`, then appends every component under `owner` (null: the application
// object; none registered: nothing) whose class inherits from `className` (empty:
// every one), depth first, each parent before its children.
void CollectComponentsByClass(TComponent* owner, std::string_view className, std::vector<TComponent*>& list);
