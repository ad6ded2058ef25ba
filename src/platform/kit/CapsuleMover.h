#pragma once
#include <vector>

#include "core/Math.h"

namespace platform {

class Collider;
class PhysicsWorld;
class SceneObject;

// Moves an upright capsule (a walking person's body) through the static scene: the move is swept
// in steps shorter than half the radius, so no wall, fence or post is stepped through however fast
// the body goes or however long the frame; after each step the body is pushed out of what it
// reaches, sideways only, so walking into a wall at an angle slides along it. What is lower than
// `stepHeight` above the feet (a curb, a stair, the paving) does not stop it: the feet are set on
// the highest ground under the body within `stepHeight` above and `snapDepth` below, so it steps up
// and stays on the ground down slopes; over no ground at all it keeps its height. Static colliders
// only (those on objects without a rigid body; no triggers); those on `ignore` and under it (the
// body's own, what it carries) are passed through.
class CapsuleMover {
  public:
    float radius = 0.4f;
    float height = 1.8f;  // feet to crown, end to end
    float stepHeight = 0.3f;
    float snapDepth = 0.3f;

    // Where the feet end after trying to move from `feet` by `move` (its height is ignored).
    Vec3 Move(const PhysicsWorld& world, const Vec3& feet, const Vec3& move, const SceneObject* ignore);

    // How far the upright capsule standing on `feet` reaches into `collider` above its step
    // height, in metres (0 when clear); `sideways`, when given, gets the unit ground direction
    // that takes the body out.
    float Penetration(const Collider& collider, const Vec3& feet, Vec3* sideways = nullptr) const;

    // Whether this collider can stand in a walking body's way.
    static bool Blocks(const Collider& collider, const SceneObject* ignore);

  private:
    // False when the body is still inside something after every round.
    bool PushOut(Vec3& feet) const;
    void SetOnGround(Vec3& feet) const;
    // The height at which a line straight down from (x, high, z) enters the collider; minus
    // infinity when it misses it, or starts inside it.
    static float TopAlong(const Collider& collider, float x, float z, float high);
    std::vector<Collider*> near_;  // what the sweep may reach, kept for its capacity
    std::vector<Collider*> found_;
};

}  // namespace platform
