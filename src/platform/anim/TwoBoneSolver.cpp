#include "anim/TwoBoneSolver.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// A unit vector at right angles to `v`.
Vec3 AnyPerpendicular(const Vec3& v) {
    const Vec3 axis = std::fabs(v.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    return glm::normalize(glm::cross(v, axis));
}

// The part of `v` at right angles to the unit vector `dir`; zero when `v` runs along it.
Vec3 Across(const Vec3& v, const Vec3& dir) {
    return v - dir * glm::dot(v, dir);
}

}  // namespace

Quat RotationBetween(const Vec3& from, const Vec3& to) {
    return RotationBetweenUnit(glm::normalize(from), glm::normalize(to));
}

Quat RotationBetweenUnit(const Vec3& u, const Vec3& v) {
    const float d = glm::dot(u, v);
    if (d >= 1.0f - 1e-7f) return {1, 0, 0, 0};
    if (d <= -1.0f + 1e-6f) return glm::angleAxis(glm::pi<float>(), AnyPerpendicular(u));
    const Vec3 c = glm::cross(u, v);
    return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

TwoBoneTurn SolveTwoBone(const TwoBoneChain& chain, const Vec3& goal, const Vec3& hint, float hintWeight) {
    const Vec3 a = chain.root;
    const float upper = glm::length(chain.mid - a);
    const float lower = glm::length(chain.end - chain.mid);
    const Vec3 toGoal = goal - a;
    const float goalDistance = glm::length(toGoal);
    if (upper < 1e-6f || lower < 1e-6f) return {{1, 0, 0, 0}, {1, 0, 0, 0}, chain.mid, chain.end};
    // Along the line to the goal; straight ahead of the current end when the goal sits on the root.
    const Vec3 dir = goalDistance > 1e-6f ? toGoal / goalDistance : glm::normalize(chain.end - a);
    // Out of reach: fully stretched toward the goal. Too near: as folded as the bones allow.
    const float reach = std::clamp(goalDistance, std::fabs(upper - lower) + 1e-5f, upper + lower);

    // The side the joint bends to: where it bends now, turned toward the hint by its weight.
    Vec3 bend = Across(chain.mid - a, dir);
    const float bendLength = glm::length(bend);
    bend = bendLength > 1e-5f ? bend / bendLength : Vec3(0.0f);
    if (hintWeight > 0) {
        Vec3 toHint = Across(hint - a, dir);
        const float hintLength = glm::length(toHint);
        if (hintLength > 1e-5f) {
            toHint /= hintLength;
            const Vec3 mixed =
                bend * (1.0f - std::min(hintWeight, 1.0f)) + toHint * std::min(hintWeight, 1.0f);
            bend = glm::length(mixed) > 1e-5f ? glm::normalize(mixed) : toHint;
        }
    }
    if (glm::length(bend) < 0.5f) bend = AnyPerpendicular(dir);

    // Law of cosines: the angle at the root between the goal line and the upper bone.
    const float cosRoot =
        std::clamp((upper * upper + reach * reach - lower * lower) / (2.0f * upper * reach), -1.0f, 1.0f);
    const float sinRoot = std::sqrt(std::max(0.0f, 1.0f - cosRoot * cosRoot));
    const Vec3 mid = a + (dir * cosRoot + bend * sinRoot) * upper;
    const Vec3 end = a + dir * reach;

    // Both bones keep their lengths, so the directions are unit vectors once divided by them.
    TwoBoneTurn turn;
    turn.root = RotationBetweenUnit((chain.mid - a) / upper, (mid - a) / upper);
    const Vec3 endAfterRoot = a + turn.root * (chain.end - a);
    turn.mid = RotationBetweenUnit((endAfterRoot - mid) / lower, (end - mid) / lower);
    turn.midAt = mid;
    turn.endAt = end;
    return turn;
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
