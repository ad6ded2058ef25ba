#pragma once
// Analytic inverse kinematics for a limb of two bones (upper arm and forearm, thigh and shin).
#include <algorithm>
#include <cmath>

#include "anim/PoseMath.h"
#include "core/Math.h"

namespace platform {

struct TwoBoneChain {
    Vec3 root;  // shoulder or hip
    Vec3 mid;   // elbow or knee
    Vec3 end;   // wrist or ankle
};

// World-space rotations that, applied to the root bone (turning the whole limb about `root`) and
// then to the middle bone (about the moved `mid`), bring the end onto the goal. A goal out of reach
// leaves the limb fully stretched toward it. With a hint weight above 0 the limb's bend turns
// toward `hint` (where the elbow or knee should point) by that fraction.
struct TwoBoneTurn {
    Quat root{1, 0, 0, 0};
    Quat mid{1, 0, 0, 0};
    // Where the joint and the end are after the turns.
    Vec3 midAt{0.0f};
    Vec3 endAt{0.0f};
};

inline TwoBoneTurn SolveTwoBone(const TwoBoneChain& chain, const Vec3& goal, const Vec3& hint,
                                float hintWeight);

// Up to four independent limbs solved together, each as SolveTwoBone would: the work goes in steps
// over all the limbs, so the square roots and divisions of one limb overlap with the others'
// instead of each limb waiting out its own chain of them.
struct TwoBoneProblem {
    TwoBoneChain chain;
    Vec3 goal{0.0f};
    Vec3 hint{0.0f};
    float hintWeight = 0;
};
void SolveTwoBones(const TwoBoneProblem* problems, int count, TwoBoneTurn* out);

// The chain after a turn, worked out from the rotations alone (tests check them against it).
TwoBoneChain Turned(const TwoBoneChain& chain, const TwoBoneTurn& turn);

// The shortest rotation taking direction `from` onto direction `to` (both non-zero).
Quat RotationBetween(const Vec3& from, const Vec3& to);
// The same for two unit vectors, without normalizing them first.
Quat RotationBetweenUnit(const Vec3& u, const Vec3& v);

namespace two_bone_detail {

// A unit vector at right angles to `v`.
inline Vec3 AnyPerpendicular(const Vec3& v) {
    const Vec3 axis = std::fabs(v.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    return glm::normalize(pose_math::Cross(v, axis));
}

// The part of `v` at right angles to the unit vector `dir`; zero when `v` runs along it.
inline Vec3 Across(const Vec3& v, const Vec3& dir) {
    return v - dir * pose_math::Dot(v, dir);
}

// The shortest turn between two vectors of the same length `length2` squared: for those,
// |(length2 + u·v, u×v)|² = 2·length2·(length2 + u·v), so one square root normalizes it and
// neither vector needs normalizing first.
// Always inlined, as PoseMath.h says why.
[[gnu::always_inline]] inline Quat TurnBetweenEqual(const Vec3& u, const Vec3& v, float length2) {
    const float w = length2 + pose_math::Dot(u, v);
    if (w >= length2 * (2.0f - 1e-7f)) return {1, 0, 0, 0};
    if (w <= length2 * 1e-6f) return glm::angleAxis(glm::pi<float>(), AnyPerpendicular(u));
    const Vec3 c = pose_math::Cross(u, v);
    const float k = 1.0f / std::sqrt(2.0f * length2 * w);
    return {w * k, c.x * k, c.y * k, c.z * k};
}

}  // namespace two_bone_detail

// Inline: the animator runs it for every limb of every character each frame, and the square roots
// of one call overlap with the caller's work only when the compiler sees both.
[[gnu::always_inline]] inline TwoBoneTurn SolveTwoBone(const TwoBoneChain& chain, const Vec3& goal,
                                                       const Vec3& hint, float hintWeight) {
    using two_bone_detail::Across;
    const Vec3 a = chain.root;
    const Vec3 upperBone = chain.mid - a;
    const Vec3 lowerBone = chain.end - chain.mid;
    const float upper2 = pose_math::Dot(upperBone, upperBone);
    const float lower2 = pose_math::Dot(lowerBone, lowerBone);
    const Vec3 toGoal = goal - a;
    // Three independent roots, so they run side by side.
    const float upper = std::sqrt(upper2);
    const float lower = std::sqrt(lower2);
    const float goalDistance = std::sqrt(pose_math::Dot(toGoal, toGoal));
    if (upper < 1e-6f || lower < 1e-6f) return {{1, 0, 0, 0}, {1, 0, 0, 0}, chain.mid, chain.end};
    // Along the line to the goal; straight ahead of the current end when the goal sits on the root.
    const Vec3 dir = goalDistance > 1e-6f ? toGoal * (1.0f / goalDistance) : glm::normalize(chain.end - a);
    // Out of reach: fully stretched toward the goal. Too near: as folded as the bones allow.
    const float reach = std::clamp(goalDistance, std::fabs(upper - lower) + 1e-5f, upper + lower);

    // The side the joint bends to: where it bends now, turned toward the hint by its weight. The
    // blend of the two unit directions is formed from the raw ones scaled by each other's length,
    // which points the same way, so only the result is normalized.
    Vec3 bend = Across(upperBone, dir);
    float bend2 = pose_math::Dot(bend, bend);
    if (hintWeight > 0) {
        const Vec3 toHint = Across(hint - a, dir);
        const float hint2 = pose_math::Dot(toHint, toHint);
        if (hint2 > 1e-10f) {
            const float w = std::min(hintWeight, 1.0f);
            if (w >= 1 || bend2 <= 1e-10f) {
                bend = toHint;
                bend2 = hint2;
            } else {
                const float bendLength = std::sqrt(bend2);
                const float hintLength = std::sqrt(hint2);
                const Vec3 mixed = bend * ((1.0f - w) * hintLength) + toHint * (w * bendLength);
                const float mixed2 = pose_math::Dot(mixed, mixed);
                const float scale = bendLength * hintLength;
                bend = mixed2 > 1e-10f * scale * scale ? mixed : toHint;
                bend2 = mixed2 > 1e-10f * scale * scale ? mixed2 : hint2;
            }
        }
    }
    bend = bend2 > 1e-10f ? bend * (1.0f / std::sqrt(bend2)) : two_bone_detail::AnyPerpendicular(dir);

    // Law of cosines: the angle at the root between the goal line and the upper bone.
    const float cosRoot = std::clamp((upper2 + reach * reach - lower2) / (2.0f * upper * reach), -1.0f, 1.0f);
    const float sinRoot = std::sqrt(std::max(0.0f, 1.0f - cosRoot * cosRoot));
    // The upper bone's new direction: a unit vector already, as dir and bend are at right angles.
    const Vec3 upperAt = (dir * cosRoot + bend * sinRoot) * upper;
    const Vec3 mid = a + upperAt;
    const Vec3 end = a + dir * reach;

    TwoBoneTurn turn;
    // Both bones keep their lengths, so each turn is between two vectors of one length.
    turn.root = two_bone_detail::TurnBetweenEqual(upperBone, upperAt, upper2);
    // The root's turn carries the lower bone along; it then hangs from the new joint.
    turn.mid = two_bone_detail::TurnBetweenEqual(pose_math::Rotate(turn.root, lowerBone), end - mid, lower2);
    turn.midAt = mid;
    turn.endAt = end;
    return turn;
}

}  // namespace platform
