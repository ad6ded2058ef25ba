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
class Engine;

// The live colliders of one engine and the trigger overlaps between them. Created on the first
// collider that goes live in an engine; the engine's physics step owns it, so it ends with the
// engine.
//
// Overlap rule (kept simple): a trigger overlaps a non-trigger collider of another object when the
// other's bounding sphere reaches the trigger's volume. Triggers do not report each other.
// A collider that stops being live (disabled, switched off, destroyed) leaves its overlaps without
// any callback, and no callback names it afterwards.
class PhysicsWorld {
  public:
    // The engine's world, created and hooked into its physics step when it has none yet.
    static PhysicsWorld& Of(Engine& engine);
    // The engine's world, or nullptr when no collider has gone live in it.
    static PhysicsWorld* Find(const Engine& engine);
    // Live colliders of the current engine whose volume reaches the sphere.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius);

    // One physics step: finds overlap changes and calls OnTriggerExit, then OnTriggerEnter.
    void Step();
    std::size_t ColliderCount() const { return colliders_.size(); }
    // Whether the trigger and the other collider overlap as of the last step.
    bool Overlapping(const Collider& trigger, const Collider& other) const;

    void Add(Collider& collider);
    void Remove(Collider& collider);

  private:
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
