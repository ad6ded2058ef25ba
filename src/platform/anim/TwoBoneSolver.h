#pragma once
// Analytic inverse kinematics for a limb of two bones (upper arm and forearm, thigh and shin).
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

TwoBoneTurn SolveTwoBone(const TwoBoneChain& chain, const Vec3& goal, const Vec3& hint, float hintWeight);

// The chain after a turn, worked out from the rotations alone (tests check them against it).
TwoBoneChain Turned(const TwoBoneChain& chain, const TwoBoneTurn& turn);

// The shortest rotation taking direction `from` onto direction `to` (both non-zero).
Quat RotationBetween(const Vec3& from, const Vec3& to);
// The same for two unit vectors, without normalizing them first.
Quat RotationBetweenUnit(const Vec3& u, const Vec3& v);

}  // namespace platform
