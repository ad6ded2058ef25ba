#include "anim/TwoBoneSolver.h"

#include <algorithm>
#include <cmath>

namespace platform {
Quat RotationBetweenUnit(const Vec3& u, const Vec3& v) {
    const float d = glm::dot(u, v);
    if (d >= 1.0f - 1e-7f) return {1, 0, 0, 0};
    if (d <= -1.0f + 1e-6f) return glm::angleAxis(glm::pi<float>(), two_bone_detail::AnyPerpendicular(u));
    const Vec3 c = glm::cross(u, v);
    // For unit u and v, |(1 + d, c)|² = 2(1 + d): one square root and no search for the length.
    const float k = 1.0f / std::sqrt(2.0f * (1.0f + d));
    return {(1.0f + d) * k, c.x * k, c.y * k, c.z * k};
}

Quat RotationBetween(const Vec3& from, const Vec3& to) {
    return RotationBetweenUnit(glm::normalize(from), glm::normalize(to));
}

TwoBoneChain Turned(const TwoBoneChain& chain, const TwoBoneTurn& turn) {
    TwoBoneChain out;
    out.root = chain.root;
    out.mid = chain.root + turn.root * (chain.mid - chain.root);
    const Vec3 endAfterRoot = chain.root + turn.root * (chain.end - chain.root);
    out.end = out.mid + turn.mid * (endAfterRoot - out.mid);
    return out;
}

}  // namespace platform
