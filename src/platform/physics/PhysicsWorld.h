#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/Math.h"

class btRigidBody;
class btDiscreteDynamicsWorld;

namespace platform {

class Collider;
class RigidBody;
class SceneObject;
struct WheelSetup;
struct SuspensionSetup;
struct WheelPose;

// Every layer (SceneObject::layer, 0 to 31) in a query's mask.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // of the surface hit, unit length
    float distance = 0;
};

// The live colliders and rigid bodies of one engine, on a rigid-body simulation with a dynamic
// bounding-volume-tree broadphase. The engine owns it and steps it at each fixed step, after
// FixedUpdate; it ends with the engine. Transforms stay the truth: each step (and each query)
// hands the simulation the colliders that moved, and writes the moved bodies back.
//
// Overlap rule (kept simple): a trigger overlaps a non-trigger collider of another object when the
// other's bounding sphere reaches the trigger's volume. Triggers do not report each other.
// A collider that stops being live (disabled, switched off, destroyed) leaves its overlaps without
// any callback, and no callback names it afterwards. Enters and exits are found after the
// simulation step and delivered after it, exits first, each in registration order of the trigger
// and then the other collider; no callback runs inside the simulation.
class PhysicsWorld {
  public:
    // Made by the engine only: the weak self-reference lets colliders outlive it safely.
    static std::shared_ptr<PhysicsWorld> Create();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Live colliders on the mask's layers whose volume reaches the sphere, in registration order.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                         std::uint32_t layerMask = kAllLayers) const;
    // The same into `out` (emptied first), so a caller that searches every frame keeps its buffer
    // and a search allocates nothing once the buffers have grown.
    void OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                       std::vector<Collider*>& out) const;
    // The same without first handing over the colliders that moved: the broadphase as the last
    // step or query left it, so what moved since is sought where it was and what was made since is
    // not found. For a caller that searches every frame, tests what it finds against the live
    // volumes and can let a newcomer wait a frame; it saves a pass over every collider.
    void OverlapSphereAsLastSynced(const Vec3& center, float radius, std::uint32_t layerMask,
                                   std::vector<Collider*>& out) const;
    // The nearest non-trigger collider on the mask's layers that the ray meets within maxDistance
    // (a ray starting inside a volume does not meet it); none for a zero direction.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      std::uint32_t layerMask = kAllLayers) const;

    // The first static collider (one on an object without a rigid body; not a trigger) on the mask's
    // layers that a sphere of `radius` swept from `origin` along `direction` meets within
    // maxDistance; colliders on `ignore` and under it are passed through. The distance is how far
    // the sphere's centre got. A sphere starting inside a volume does not meet it.
    std::optional<RaycastHit> SphereCastStatic(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance, std::uint32_t layerMask = kAllLayers,
                                               const SceneObject* ignore = nullptr) const;

    // One physics step of `dt` seconds: moves the bodies, then finds overlap changes and calls
    // OnTriggerExit, then OnTriggerEnter.
    void Step(float dt);
    std::size_t ColliderCount() const { return byId_.size(); }
    // Whether the trigger and the other collider overlap as of the last step.
    bool Overlapping(const Collider& trigger, const Collider& other) const;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);

    // Wheels under a registered rigid body (PhysicsWheels.cpp): each physics step casts each
    // wheel's ray, pushes the body up by its spring and along by its tyre's grip and engine force.
    // The wheels go when the body leaves the world; attaching again replaces them. False when the
    // body is not in this world.
    bool AttachWheels(RigidBody& chassis, const std::vector<WheelSetup>& wheels,
                      const SuspensionSetup& suspension);
    bool HasWheels(const RigidBody& chassis) const;
    // Held until changed: engine force in newtons (forward positive), brake as a stopping impulse,
    // steering in radians (positive turns towards the body's +X).
    void DriveWheel(RigidBody& chassis, std::size_t wheel, float engineForce, float brake, float steering);
    std::optional<WheelPose> WheelPoseOf(const RigidBody& chassis, std::size_t wheel) const;

    // The physics library's side, known only to the physics sources.
    struct Simulation;
    struct ColliderEntry;
    struct BodyEntry;

  private:
    PhysicsWorld();
    struct Pair {
        std::uint64_t trigger, other;  // ids
        // NOLINTNEXTLINE(modernize-use-nullptr): the checker misreads a defaulted comparison.
        auto operator<=>(const Pair&) const = default;
    };
    void SyncColliders() const;
    void FindOverlaps();
    Collider* Lookup(std::uint64_t id) const;
    void Deliver(const Pair& pair, bool enter);
    // Raycast without first handing over moved colliders: for the wheels, inside the step. Colliders
    // on `ignore` and under it are not met (a wheel's ray starts inside its own car).
    std::optional<RaycastHit> RayTest(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      std::uint32_t layerMask, const SceneObject* ignore = nullptr) const;
    btRigidBody* NativeBody(const RigidBody& body) const;
    btDiscreteDynamicsWorld& NativeWorld() const;
    void DropWheels(const RigidBody& chassis);
    struct WheelRig;
    struct WheelRigDelete {
        void operator()(WheelRig* rig) const;
    };
    friend struct WheelRig;

    std::weak_ptr<PhysicsWorld> self_;
    std::unique_ptr<Simulation> sim_;
    std::unordered_map<std::uint64_t, ColliderEntry*> byId_;
    // Sorted; reused from step to step, so a steady step allocates nothing.
    std::vector<Pair> overlaps_, found_, exits_, enters_;
    mutable std::vector<ColliderEntry*> overlapCandidates_;  // a sphere search's, kept for its capacity
    std::uint64_t nextId_ = 1;
    // After sim_, so they leave the simulation before it ends.
    std::vector<std::unique_ptr<WheelRig, WheelRigDelete>> rigs_;
};

}  // namespace platform
