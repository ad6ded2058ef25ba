#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <iterator>

#include "core/SceneObject.h"
#include "physics/Collider.h"

namespace platform {
namespace {
bool Reaches(const Collider& volume, const Vec3& center, float radius) {
    const Vec3 nearest = volume.ClosestPoint(center);
    const Vec3 d = nearest - center;
    return glm::dot(d, d) <= radius * radius;
}
}  // namespace

std::shared_ptr<PhysicsWorld> PhysicsWorld::Create() {
    auto world = std::shared_ptr<PhysicsWorld>(new PhysicsWorld());
    world->self_ = world;
    return world;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius) const {
    std::vector<Collider*> out;
    for (Collider* c : colliders_) {
        if (Reaches(*c, center, radius)) out.push_back(c);
    }
    return out;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.registration_.id != 0) return;
    const std::uint64_t id = nextId_++;
    collider.registration_.id = id;
    collider.registration_.world = self_;
    colliders_.push_back(&collider);
    byId_.emplace(id, &collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    const std::uint64_t id = collider.registration_.id;
    // Only the registered collider itself can leave: never a stray copy carrying its number.
    if (id == 0 || Lookup(id) != &collider) return;
    collider.registration_.id = 0;
    collider.registration_.world.reset();
    byId_.erase(id);
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
    std::erase_if(overlaps_, [id](const Pair& p) { return p.first == id || p.second == id; });
}

Collider* PhysicsWorld::Lookup(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

bool PhysicsWorld::Overlapping(const Collider& trigger, const Collider& other) const {
    return overlaps_.count({trigger.registration_.id, other.registration_.id}) > 0;
}

void PhysicsWorld::Step() {
    // First the new overlap set, with no callbacks running, so the collider list is stable.
    std::set<Pair> now;
    for (Collider* trigger : colliders_) {
        if (!trigger->isTrigger) continue;
        for (Collider* other : colliders_) {
            if (other->isTrigger || &other->Owner() == &trigger->Owner()) continue;
            if (Reaches(*trigger, other->WorldCenter(), other->BoundingRadius()))
                now.insert({trigger->registration_.id, other->registration_.id});
        }
    }
    std::vector<Pair> exits, enters;
    std::set_difference(overlaps_.begin(), overlaps_.end(), now.begin(), now.end(),
                        std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), overlaps_.begin(), overlaps_.end(),
                        std::back_inserter(enters));
    overlaps_ = std::move(now);

    // Callbacks may switch colliders off or make new ones; each delivery looks both ends up again.
    for (const Pair& p : exits) Deliver(p, false);
    for (const Pair& p : enters) Deliver(p, true);
}

void PhysicsWorld::Deliver(const Pair& pair, bool enter) {
    const auto notify = [&](std::uint64_t receiverId, std::uint64_t argumentId) {
        // Index loop, and both ends looked up before each call: a callback may add components or
        // end either collider, and nothing is said about a collider after it has gone.
        for (std::size_t i = 0;; ++i) {
            Collider* receiver = Lookup(receiverId);
            Collider* argument = Lookup(argumentId);
            if (!receiver || !argument) return;
            const auto& components = receiver->Owner().Components();
            if (i >= components.size()) return;
            Component& c = *components[i];
            if (!c.IsLive()) continue;
            if (enter) {
                c.OnTriggerEnter(*argument);
            } else {
                c.OnTriggerExit(*argument);
            }
        }
    };
    notify(pair.first, pair.second);
    notify(pair.second, pair.first);
}

}  // namespace platform
