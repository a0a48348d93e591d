#include "core/component_root.h"

namespace {
TComponent* applicationComponent = nullptr;
}  // namespace

void SetApplicationComponent(TComponent* application) { applicationComponent = application; }

TComponent* ApplicationComponent() { return applicationComponent; }
