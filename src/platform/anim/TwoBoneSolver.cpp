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

// Inlined into the solver, which runs it twice a limb.
[[gnu::always_inline]] inline Quat TurnBetweenUnit(const Vec3& u, const Vec3& v) {
    const float d = glm::dot(u, v);
    if (d >= 1.0f - 1e-7f) return {1, 0, 0, 0};
    if (d <= -1.0f + 1e-6f) return glm::angleAxis(glm::pi<float>(), AnyPerpendicular(u));
    const Vec3 c = glm::cross(u, v);
    // For unit u and v, |(1 + d, c)|² = 2(1 + d): one square root and no search for the length.
    const float k = 1.0f / std::sqrt(2.0f * (1.0f + d));
    return {(1.0f + d) * k, c.x * k, c.y * k, c.z * k};
}

}  // namespace

Quat RotationBetweenUnit(const Vec3& u, const Vec3& v) {
    return TurnBetweenUnit(u, v);
}

Quat RotationBetween(const Vec3& from, const Vec3& to) {
    return RotationBetweenUnit(glm::normalize(from), glm::normalize(to));
}

TwoBoneTurn SolveTwoBone(const TwoBoneChain& chain, const Vec3& goal, const Vec3& hint, float hintWeight) {
    // Every character's every limb runs this each frame it reaches: lengths are taken once and
    // divisions become multiplications by reciprocals.
    const Vec3 a = chain.root;
    const Vec3 upperBone = chain.mid - a;
    const Vec3 lowerBone = chain.end - chain.mid;
    const float upper = glm::length(upperBone);
    const float lower = glm::length(lowerBone);
    const Vec3 toGoal = goal - a;
    const float goalDistance = glm::length(toGoal);
    if (upper < 1e-6f || lower < 1e-6f) return {{1, 0, 0, 0}, {1, 0, 0, 0}, chain.mid, chain.end};
    // Along the line to the goal; straight ahead of the current end when the goal sits on the root.
    const Vec3 dir = goalDistance > 1e-6f ? toGoal * (1.0f / goalDistance) : glm::normalize(chain.end - a);
    // Out of reach: fully stretched toward the goal. Too near: as folded as the bones allow.
    const float reach = std::clamp(goalDistance, std::fabs(upper - lower) + 1e-5f, upper + lower);

    // The side the joint bends to: where it bends now, turned toward the hint by its weight.
    Vec3 bend = Across(upperBone, dir);
    const float bend2 = glm::dot(bend, bend);
    bend = bend2 > 1e-10f ? bend * (1.0f / std::sqrt(bend2)) : Vec3(0.0f);
    if (hintWeight > 0) {
        Vec3 toHint = Across(hint - a, dir);
        const float hint2 = glm::dot(toHint, toHint);
        if (hint2 > 1e-10f) {
            toHint *= 1.0f / std::sqrt(hint2);
            const float w = std::min(hintWeight, 1.0f);
            const Vec3 mixed = bend * (1.0f - w) + toHint * w;
            const float mixed2 = glm::dot(mixed, mixed);
            bend = mixed2 > 1e-10f ? mixed * (1.0f / std::sqrt(mixed2)) : toHint;
        }
    }
    if (glm::dot(bend, bend) < 0.25f) bend = AnyPerpendicular(dir);

    // Law of cosines: the angle at the root between the goal line and the upper bone.
    const float cosRoot =
        std::clamp((upper * upper + reach * reach - lower * lower) / (2.0f * upper * reach), -1.0f, 1.0f);
    const float sinRoot = std::sqrt(std::max(0.0f, 1.0f - cosRoot * cosRoot));
    // The upper bone's new direction: a unit vector already, as dir and bend are at right angles.
    const Vec3 upperDir = dir * cosRoot + bend * sinRoot;
    const Vec3 mid = a + upperDir * upper;
    const Vec3 end = a + dir * reach;

    // Both bones keep their lengths, so the directions are unit vectors once divided by them.
    const float invLower = 1.0f / lower;
    TwoBoneTurn turn;
    turn.root = TurnBetweenUnit(upperBone * (1.0f / upper), upperDir);
    // The root's turn carries the lower bone along; it then hangs from the new joint.
    const Vec3 lowerAfterRoot = turn.root * lowerBone;
    turn.mid = TurnBetweenUnit(lowerAfterRoot * invLower, (end - mid) * invLower);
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
