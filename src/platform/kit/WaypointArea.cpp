/*
 * Registers the waypoint list for reflection and does nothing else.
 */
#include "kit/WaypointArea.h"

#include "reflect/Reflection.h"

namespace platform {

void WaypointArea::Describe(TypeBuilder<WaypointArea>& t) {
    t.Field("waypoints", &WaypointArea::waypoints);
}

}  // namespace platform
