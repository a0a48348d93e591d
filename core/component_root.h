#pragma once
// The root of resume's component tree: the application object registers itself
// here, so searches of the tree (system/components) need not know the UI layer.

#include "core/component.h"

// The UI layer's application object registers itself when it is created and
// passes null when it is destroyed.
void SetApplicationComponent(TComponent* application);
// The registered application object, or null.
TComponent* ApplicationComponent();
