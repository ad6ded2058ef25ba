#include "kit/CapsuleMover.h"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

namespace platform {
namespace {
// Left between the body and what it was pushed out of, so the next step starts clear of it.
constexpr float kSkin = 0.005f;
// Rounds of pushing out after each step: a body pressed into a corner meets two walls at once, and
// in a narrow wedge each push into one is a push into the other.
constexpr int kPushRounds = 8;
// Sweeps longer than this many steps take longer steps (a frame of seconds at a sprint).
constexpr int kMostSteps = 64;

Vec3 Ground(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

// The point of the segment a..b nearest to p.
Vec3 OnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 1e-12f) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}
}  // namespace

bool CapsuleMover::Blocks(const Collider& collider, const SceneObject* ignore) {
    if (collider.isTrigger || !collider.IsLive()) return false;
    if (collider.Owner().GetComponent<RigidBody>()) return false;
    for (const SceneObject* o = &collider.Owner(); ignore && o; o = o->Parent())
        if (o == ignore) return false;
    return true;
}

float CapsuleMover::Penetration(const Collider& collider, const Vec3& feet, Vec3* sideways) const {
    const float low = feet.y + stepHeight + radius;
    const float high = std::max(low, feet.y + height - radius);
    const Vec3 a(feet.x, low, feet.z), b(feet.x, high, feet.z);
    // Nearest points of the segment and the convex volume, by projecting back and forth: each
    // round brings the pair closer, and a few rounds settle it to well under a millimetre.
    Vec3 p = OnSegment(a, b, collider.WorldCenter());
    Vec3 q = collider.ClosestPoint(p);
    for (int i = 0; i < 8; ++i) {
        const Vec3 next = OnSegment(a, b, q);
        const Vec3 d = next - p;
        p = next;
        q = collider.ClosestPoint(p);
        if (glm::dot(d, d) < 1e-10f) break;
    }
    const float distance = glm::length(p - q);
    if (distance >= radius) return 0.0f;
    if (sideways) {
        // Out the way the surface faces; from deep inside, away from the volume's middle.
        Vec3 out = Ground(p - q);
        if (glm::dot(out, out) < 1e-8f) out = Ground(p - collider.WorldCenter());
        if (glm::dot(out, out) < 1e-8f) out = Vec3(1, 0, 0);
        *sideways = glm::normalize(out);
    }
    return radius - distance;
}

bool CapsuleMover::PushOut(Vec3& feet) const {
    for (int round = 0; round < kPushRounds; ++round) {
        bool clear = true;
        for (const Collider* c : near_) {
            Vec3 out(0.0f);
            const float depth = Penetration(*c, feet, &out);
            if (depth <= 0) continue;
            feet += out * (depth + kSkin);
            clear = false;
        }
        if (clear) return true;
    }
    return std::none_of(near_.begin(), near_.end(),
                        [&](const Collider* c) { return Penetration(*c, feet) > 0; });
}

void CapsuleMover::SetOnGround(const PhysicsWorld& world, Vec3& feet, const SceneObject* ignore) const {
    const Vec3 from = feet + Vec3(0, stepHeight, 0);
    if (const auto hit = world.Raycast(from, Vec3(0, -1, 0), stepHeight + snapDepth, kAllLayers, ignore))
        feet.y = hit->point.y;
}

Vec3 CapsuleMover::Move(const PhysicsWorld& world, const Vec3& feet, const Vec3& move,
                        const SceneObject* ignore) {
    const Vec3 flat = Ground(move);
    const float length = glm::length(flat);
    // Everything the sweep can reach, found once: a ball round the whole swept body.
    const Vec3 middle = feet + flat * 0.5f + Vec3(0, height * 0.5f, 0);
    world.OverlapSphere(middle, length * 0.5f + height * 0.5f + radius, kAllLayers, found_);
    near_.clear();
    for (Collider* c : found_)
        if (Blocks(*c, ignore)) near_.push_back(c);

    const float most = std::max(radius * 0.5f, 1e-3f);
    const int steps = std::clamp(static_cast<int>(std::ceil(length / most)), 1, kMostSteps);
    Vec3 at = feet;
    for (int i = 0; i < steps; ++i) {
        const Vec3 before = at;
        at += flat / static_cast<float>(steps);
        SetOnGround(world, at, ignore);
        // Wedged where no push frees it (between a bench and a fountain): that step is not taken.
        if (!PushOut(at)) return before;
    }
    return at;
}

}  // namespace platform
