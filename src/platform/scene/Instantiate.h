#pragma once
#include "core/SceneObject.h"

namespace platform {

// Copies `original` and everything under it: names, tags, layers, active switches, local transforms
// and components (registered, copyable types only). References in the copy's fields and event
// bindings that pointed inside the original tree point to the matching copies; references to
// anything outside stay as they were. The copy is then attached under `parent` (or as a root of
// the original's world), which activates it.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);

}  // namespace platform
