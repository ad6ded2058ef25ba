#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Math.h"

namespace platform {

class Collider;

// The live colliders of one engine and the trigger overlaps between them. The engine owns it and
// steps it after each fixed step's FixedUpdate; it ends with the engine.
//
// Overlap rule (kept simple): a trigger overlaps a non-trigger collider of another object when the
// other's bounding sphere reaches the trigger's volume. Triggers do not report each other.
// A collider that stops being live (disabled, switched off, destroyed) leaves its overlaps without
// any callback, and no callback names it afterwards.
class PhysicsWorld {
  public:
    // Made by the engine only: the weak self-reference lets colliders outlive it safely.
    static std::shared_ptr<PhysicsWorld> Create();

    // Live colliders whose volume reaches the sphere.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius) const;

    // One physics step: finds overlap changes and calls OnTriggerExit, then OnTriggerEnter.
    void Step();
    std::size_t ColliderCount() const { return colliders_.size(); }
    // Whether the trigger and the other collider overlap as of the last step.
    bool Overlapping(const Collider& trigger, const Collider& other) const;

    void Add(Collider& collider);
    void Remove(Collider& collider);

  private:
    PhysicsWorld() = default;
    using Pair = std::pair<std::uint64_t, std::uint64_t>;  // (trigger id, other id)
    Collider* Lookup(std::uint64_t id) const;
    void Deliver(const Pair& pair, bool enter);

    std::weak_ptr<PhysicsWorld> self_;
    std::vector<Collider*> colliders_;  // in registration order, so steps are deterministic
    std::unordered_map<std::uint64_t, Collider*> byId_;
    std::set<Pair> overlaps_;
    std::uint64_t nextId_ = 1;
};

}  // namespace platform
