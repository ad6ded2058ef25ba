#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "physics/Collider.h"

namespace platform {
namespace {
// Engines come and go (one per test); a dead engine's entry has expired, and a new engine at the
// same address finds it expired and gets a fresh world.
std::map<const Engine*, std::weak_ptr<PhysicsWorld>>& Worlds() {
    static std::map<const Engine*, std::weak_ptr<PhysicsWorld>> worlds;
    return worlds;
}

bool Reaches(const Collider& volume, const Vec3& center, float radius) {
    const Vec3 nearest = volume.ClosestPoint(center);
    const Vec3 d = nearest - center;
    return glm::dot(d, d) <= radius * radius;
}
}  // namespace

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* w = Find(engine)) return *w;
    auto& worlds = Worlds();
    std::erase_if(worlds, [](const auto& entry) { return entry.second.expired(); });
    auto world = std::make_shared<PhysicsWorld>();
    world->self_ = world;
    worlds[&engine] = world;
    // The step function holds the only owning reference: the world dies with the engine's systems.
    engine.AddSystem(Engine::Phase::FixedStep, [world] { world->Step(); });
    return *world;
}

PhysicsWorld* PhysicsWorld::Find(const Engine& engine) {
    auto& worlds = Worlds();
    auto it = worlds.find(&engine);
    if (it == worlds.end()) return nullptr;
    return it->second.lock().get();  // the engine's system keeps it alive past this return
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius) {
    std::vector<Collider*> out;
    Engine* engine = Engine::CurrentOrNull();
    PhysicsWorld* world = engine ? Find(*engine) : nullptr;
    if (!world) return out;
    for (Collider* c : world->colliders_) {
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
