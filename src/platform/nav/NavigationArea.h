#pragma once
#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;

// Marks the collider on its object for the level's navigation mesh: ground to walk on, or (with
// `walkable` false) an obstacle carved out of the ground round it.
class NavigationArea : public Component {
  public:
    bool walkable = true;
    static void Describe(TypeBuilder<NavigationArea>& t);
};

}  // namespace platform
