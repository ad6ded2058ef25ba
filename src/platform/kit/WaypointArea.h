#pragma once
#include <vector>

#include "core/Component.h"

namespace platform {
class Transform;
template <class T>
class TypeBuilder;

// The places a third-person character may be walked through, in order. A marker the content keeps
// beside a level; it has no behaviour of its own.
class WaypointArea : public Component {
  public:
    std::vector<Transform*> waypoints;

    static void Describe(TypeBuilder<WaypointArea>& t);
};

}  // namespace platform
