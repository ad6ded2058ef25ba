/*
 * Builds shortest rotations between directions and bends up to four limbs onto their goals in one
 * call. SolveTwoBones runs one loop per stage, handing lengths, directions and bends on in arrays
 * indexed by limb. A limb flagged in `alone` at one stage is skipped by the stages after it and
 * given whole to SolveTwoBone in the last loop.
 */
#include "anim/TwoBoneSolver.h"

#include <algorithm>
#include <cmath>

namespace platform {
// For an angle t between u and v, (1 + cos t, axis·sin t) points the same way as the wanted (cos
// t/2, axis·sin t/2), so scaling it to unit length halves the angle without trigonometry. With u
// along x and v along y, d is 0, k is 0.707 and the result is (0.707, 0, 0, 0.707), a quarter turn
// about z.
Quat RotationBetweenUnit(const Vec3& u, const Vec3& v) {
    const float d = glm::dot(u, v);
    if (d >= 1.0f - 1e-7f) return {1, 0, 0, 0};
    // Opposite vectors have no cross product to give an axis and 1 + d nears 0, so k would blow
    // up; a half turn about any perpendicular does the job.
    if (d <= -1.0f + 1e-6f) return glm::angleAxis(glm::pi<float>(), two_bone_detail::AnyPerpendicular(u));
    const Vec3 c = glm::cross(u, v);
    // For unit u and v, |(1 + d, c)|² = 2(1 + d): one square root and no search for the length.
    const float k = 1.0f / std::sqrt(2.0f * (1.0f + d));
    return {(1.0f + d) * k, c.x * k, c.y * k, c.z * k};
}

Quat RotationBetween(const Vec3& from, const Vec3& to) {
    return RotationBetweenUnit(glm::normalize(from), glm::normalize(to));
}

void SolveTwoBones(const TwoBoneProblem* problems, int count, TwoBoneTurn* out) {
    using pose_math::Dot;
    using two_bone_detail::Across;
    constexpr int kMax = 4;
    // The uncommon cases (a bone of no length, a goal on the root, a bend with no side, a half turn)
    // take the one-limb solver, which handles each of them; the rest take the steps below.
    bool alone[kMax] = {};
    Vec3 upperBone[kMax], lowerBone[kMax], dir[kMax], bend[kMax];
    float upper2[kMax], lower2[kMax], upper[kMax], lower[kMax], reach[kMax], bend2[kMax];
    // The arrays hold four limbs, so entries of `out` past the fourth are left untouched.
    count = std::min(count, kMax);
    for (int i = 0; i < count; ++i) {
        const TwoBoneProblem& p = problems[i];
        upperBone[i] = p.chain.mid - p.chain.root;
        lowerBone[i] = p.chain.end - p.chain.mid;
        upper2[i] = Dot(upperBone[i], upperBone[i]);
        lower2[i] = Dot(lowerBone[i], lowerBone[i]);
        const Vec3 toGoal = p.goal - p.chain.root;
        upper[i] = std::sqrt(upper2[i]);
        lower[i] = std::sqrt(lower2[i]);
        const float goalDistance = std::sqrt(Dot(toGoal, toGoal));
        // The negated comparison also catches a NaN distance. The two lines below may produce
        // infinities or NaN for a flagged limb, but the later stages never read them.
        alone[i] = upper[i] < 1e-6f || lower[i] < 1e-6f || !(goalDistance > 1e-6f);
        dir[i] = toGoal * (1.0f / goalDistance);
        // Keeps the triangle closable: bones of 3 and 2 with a goal 7 away give a reach of 5. The
        // small margin keeps the reach above 0 for equal bones, as it is a divisor later.
        reach[i] = std::clamp(goalDistance, std::fabs(upper[i] - lower[i]) + 1e-5f, upper[i] + lower[i]);
    }
    for (int i = 0; i < count; ++i) {
        if (alone[i]) continue;
        const TwoBoneProblem& p = problems[i];
        bend[i] = Across(upperBone[i], dir[i]);
        bend2[i] = Dot(bend[i], bend[i]);
        if (!(p.hintWeight > 0)) continue;
        const Vec3 toHint = Across(p.hint - p.chain.root, dir[i]);
        const float hint2 = Dot(toHint, toHint);
        if (!(hint2 > 1e-10f)) continue;
        const float w = std::min(p.hintWeight, 1.0f);
        if (w >= 1 || bend2[i] <= 1e-10f) {
            bend[i] = toHint;
            bend2[i] = hint2;
            continue;
        }
        const float bendLength = std::sqrt(bend2[i]);
        const float hintLength = std::sqrt(hint2);
        // With lengths 2 and 4 and w = 0.25 this is 8 times the blend of the unit directions, 0.75
        // to 0.25.
        const Vec3 mixed = bend[i] * ((1.0f - w) * hintLength) + toHint * (w * bendLength);
        const float mixed2 = Dot(mixed, mixed);
        const float scale = bendLength * hintLength;
        // Opposite directions can cancel near w = 0.5. Scaling the threshold makes it a test on
        // the unit blend, and the hint wins when too little is left.
        const bool keep = mixed2 > 1e-10f * scale * scale;
        bend[i] = keep ? mixed : toHint;
        bend2[i] = keep ? mixed2 : hint2;
    }
    Vec3 upperAt[kMax];
    for (int i = 0; i < count; ++i) {
        if (alone[i]) continue;
        if (!(bend2[i] > 1e-10f)) {
            alone[i] = true;
            continue;
        }
        const Vec3 bendDir = bend[i] * (1.0f / std::sqrt(bend2[i]));
        const float r = reach[i];
        // Bones of 3 and 4 with a reach of 5 give cosRoot 0.6 and sinRoot 0.8: the joint lies 1.8
        // along the goal line and 2.4 beside it.
        const float cosRoot =
            std::clamp((upper2[i] + r * r - lower2[i]) / (2.0f * upper[i] * r), -1.0f, 1.0f);
        const float sinRoot = std::sqrt(std::max(0.0f, 1.0f - cosRoot * cosRoot));
        upperAt[i] = (dir[i] * cosRoot + bendDir * sinRoot) * upper[i];
    }
    // The root's turn, then the lower bone carried by it onto the new joint.
    for (int i = 0; i < count; ++i) {
        if (alone[i]) continue;
        const float w = upper2[i] + Dot(upperBone[i], upperAt[i]);
        if (w <= upper2[i] * 1e-6f) {
            alone[i] = true;
            continue;
        }
        out[i].root = two_bone_detail::TurnBetweenEqual(upperBone[i], upperAt[i], upper2[i]);
        out[i].midAt = problems[i].chain.root + upperAt[i];
        out[i].endAt = problems[i].chain.root + dir[i] * reach[i];
    }
    for (int i = 0; i < count; ++i) {
        if (alone[i]) continue;
        const Vec3 carried = pose_math::Rotate(out[i].root, lowerBone[i]);
        const Vec3 lowerAt = out[i].endAt - out[i].midAt;
        const float w = lower2[i] + Dot(carried, lowerAt);
        if (w <= lower2[i] * 1e-6f) {
            alone[i] = true;
            continue;
        }
        out[i].mid = two_bone_detail::TurnBetweenEqual(carried, lowerAt, lower2[i]);
    }
    // Runs last, so it also replaces the partial result of a limb flagged after its root turn was
    // written.
    for (int i = 0; i < count; ++i) {
        const TwoBoneProblem& p = problems[i];
        if (alone[i]) out[i] = SolveTwoBone(p.chain, p.goal, p.hint, p.hintWeight);
    }
}

// The order matters: `turn.mid` is a world-space turn about the moved joint, so the end has to be
// carried by the root's turn first.
TwoBoneChain Turned(const TwoBoneChain& chain, const TwoBoneTurn& turn) {
    TwoBoneChain out;
    out.root = chain.root;
    out.mid = chain.root + turn.root * (chain.mid - chain.root);
    const Vec3 endAfterRoot = chain.root + turn.root * (chain.end - chain.root);
    out.end = out.mid + turn.mid * (endAfterRoot - out.mid);
    return out;
}

}  // namespace platform
