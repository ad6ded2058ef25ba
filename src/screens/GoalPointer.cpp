#include "screens/GoalPointer.h"

#include <algorithm>
#include <cmath>
#include <glm/vec4.hpp>

namespace game {

int GoalPointer::Octant() const {
    const int step = static_cast<int>(std::lround(angle / 45.0f));
    return ((step % 8) + 8) % 8;
}

GoalPointer PointToGoal(const glm::mat4& viewProjection, const platform::Vec3& goal,
                        const platform::Vec2& halfExtents) {
    GoalPointer p;
    const glm::vec4 clip = viewProjection * glm::vec4(goal, 1.0f);
    if (clip.w > 0.0f && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w) return p;
    // Behind the camera the projection mirrors the goal through the centre; its side is what
    // the direction keeps (dividing by a negative w would flip it).
    platform::Vec2 dir{clip.x, clip.y};
    if (clip.w <= 0.0f) {
        // Straight behind, the way is either side: the arrow says turn round by pointing down.
        if (std::abs(dir.x) < 1e-6f && std::abs(dir.y) < 1e-6f) dir = {0.0f, -1.0f};
    } else {
        dir /= clip.w;
    }
    // Out along that line to the frame's edge it crosses first.
    const float k = 1.0f / std::max(std::abs(dir.x), std::abs(dir.y));
    p.shown = true;
    p.offset = {dir.x * k * halfExtents.x, -dir.y * k * halfExtents.y};
    p.angle = glm::degrees(std::atan2(dir.y * halfExtents.y, dir.x * halfExtents.x));
    return p;
}

}  // namespace game
