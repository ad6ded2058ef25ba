#include "kit/CapsuleMover.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/SceneObject.h"
#include "core/Transform.h"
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

void CapsuleMover::SetOnGround(Vec3& feet) const {
    // Down from the step height: the first surface met is the ground (a volume the line starts in,
    // a wall the body stands against, is not ground).
    const float high = feet.y + stepHeight, low = feet.y - snapDepth;
    float ground = -std::numeric_limits<float>::infinity();
    for (const Collider* c : near_) {
        const float top = TopAlong(*c, feet.x, feet.z, high);
        if (top >= low && top > ground) ground = top;
    }
    if (ground > -std::numeric_limits<float>::infinity()) feet.y = ground;
}

float CapsuleMover::TopAlong(const Collider& c, float x, float z, float high) {
    constexpr float kNone = -std::numeric_limits<float>::infinity();
    const Vec3 from(x, high, z);
    if (c.Contains(from)) return kNone;
    float best = kNone;
    // Where the line down from `from` enters a ball, if it does below the start.
    const auto ball = [&](const Vec3& center, float r) {
        const float dx = x - center.x, dz = z - center.z;
        const float h2 = r * r - dx * dx - dz * dz;
        if (h2 < 0) return;
        const float y = center.y + std::sqrt(h2);
        if (y <= high) best = std::max(best, y);
    };
    switch (c.shape()) {
        case Collider::Shape::Sphere:
            ball(c.WorldCenter(), c.BoundingRadius());
            break;
        case Collider::Shape::Capsule: {
            const auto& k = static_cast<const CapsuleCollider&>(c);
            const Transform& t = k.transform();
            const Vec3 s = glm::abs(t.lossyScale());
            const float r = k.radius * std::max(s.x, s.z);
            const float half = std::max(0.0f, k.height * s.y * 0.5f - r);
            const Vec3 axis = t.up(), middle = k.WorldCenter();
            ball(middle + axis * half, r);
            ball(middle - axis * half, r);
            // The side: the line's points at r from the axis, between the end balls (none for an
            // upright capsule, whose side the line runs along).
            const Vec3 w0(x - middle.x, -middle.y, z - middle.z);
            const float a = 1 - axis.y * axis.y;
            if (a > 1e-6f) {
                const float wa = glm::dot(w0, axis);
                const float b = w0.y - wa * axis.y;
                const float q = glm::dot(w0, w0) - wa * wa - r * r;
                const float disc = b * b - a * q;
                if (disc >= 0) {
                    const float y = (-b + std::sqrt(disc)) / a;
                    if (std::abs(wa + y * axis.y) <= half && y <= high) best = std::max(best, y);
                }
            }
            break;
        }
        case Collider::Shape::Box: {
            // In the box's own frame the line is a ray; it enters where it has entered every slab.
            const auto& b = static_cast<const BoxCollider&>(c);
            const Transform& t = b.transform();
            const Vec3 o = t.InverseTransformPoint(from) - b.center;
            const Vec3 d = t.InverseTransformPoint(from - Vec3(0, 1, 0)) - b.center - o;
            const Vec3 halfSize = b.size * 0.5f;
            float enter = 0, leave = std::numeric_limits<float>::infinity();
            for (int i = 0; i < 3; ++i) {
                if (std::abs(d[i]) < 1e-9f) {
                    if (std::abs(o[i]) > halfSize[i]) return kNone;
                    continue;
                }
                float t0 = (-halfSize[i] - o[i]) / d[i], t1 = (halfSize[i] - o[i]) / d[i];
                if (t0 > t1) std::swap(t0, t1);
                enter = std::max(enter, t0);
                leave = std::min(leave, t1);
            }
            if (enter <= leave) best = high - enter;
            break;
        }
    }
    return best;
}

Vec3 CapsuleMover::Move(const PhysicsWorld& world, const Vec3& feet, const Vec3& move,
                        const SceneObject* ignore) {
    const Vec3 flat = Ground(move);
    const float length = glm::length(flat);
    // No move, or one that is not a number (nothing sane to sweep): the body stays.
    if (!(length > 0) || !std::isfinite(length)) return feet;
    // Everything the sweep can reach, found once: a ball round the whole swept body.
    const Vec3 middle = feet + flat * 0.5f + Vec3(0, height * 0.5f, 0);
    // The broadphase as the last query left it (the physics step and the follow camera's arm hand
    // the moved colliders over each frame): each candidate is then tested against its live volume.
    world.OverlapSphereAsLastSynced(middle, length * 0.5f + height * 0.5f + radius, kAllLayers, found_);
    near_.clear();
    for (Collider* c : found_)
        if (Blocks(*c, ignore)) near_.push_back(c);

    const float most = std::max(radius * 0.5f, 1e-3f);
    // Clamped as a float first: a sprint across the map in one frame must not overflow the count.
    const int steps =
        static_cast<int>(std::clamp(std::ceil(length / most), 1.0f, static_cast<float>(kMostSteps)));
    Vec3 at = feet;
    for (int i = 0; i < steps; ++i) {
        const Vec3 before = at;
        at += flat / static_cast<float>(steps);
        SetOnGround(at);
        // Wedged where no push frees it (between a bench and a fountain): that step is not taken.
        if (!PushOut(at)) return before;
    }
    return at;
}

}  // namespace platform
