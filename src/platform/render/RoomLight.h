#pragma once
#include "core/Component.h"
#include "core/Math.h"

namespace platform {
template <class T>
class TypeBuilder;

// The light of a room: inside its box (from the object's position, not turned with it) what is
// drawn is lit from the ceiling at `brightness` in place of the sun, whose shadow the room's own
// walls and ceiling would otherwise throw over everything in it. Walls a room shares with the
// outside are lit from both sides as they should be when the box ends at their inner faces.
class RoomLight : public Component {
  public:
    Vec3 size{1.0f};
    Vec3 center{0.0f};
    float brightness = 0.9f;  // the share of a sunlit floor's light a floor under the lamps gets
    // What stands wholly inside the box is left undrawn while the camera is further than this from
    // it: through a doorway that far off a player makes out the walls, floor and ceiling, not the
    // desks. Floors and ceilings that reach into the walls always show.
    float furnishingsDistance = 8.0f;

    static void Describe(TypeBuilder<RoomLight>& t);
};

}  // namespace platform
