#pragma once
#include <glm/mat4x4.hpp>

#include "core/Math.h"

namespace game {

// Where the HUD's arrow to a goal stands: nowhere while the goal is on screen, else on the
// screen's edge in the goal's direction, pointing at it. A goal behind the camera points the way
// the player would turn to face it.
struct GoalPointer {
    bool shown = false;
    // From the screen's centre in reference pixels, y down, within the half extents given.
    platform::Vec2 offset{0.0f};
    // The arrow's direction in degrees: 0 right, 90 up, 180 left, -90 down.
    float angle = 0;

    // The nearest of eight directions, 0 right and counting anticlockwise (2 up, 4 left, 6 down).
    int Octant() const;
};

// `viewProjection` takes the world to clip space; `halfExtents` are the half width and height of
// the frame the arrow keeps to (the screen less a margin).
GoalPointer PointToGoal(const glm::mat4& viewProjection, const platform::Vec3& goal,
                        const platform::Vec2& halfExtents);

}  // namespace game
