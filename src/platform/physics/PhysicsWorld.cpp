#include "physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <numeric>

#include "core/SceneObject.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

namespace platform {
namespace {

// ---- Bullet's memory ---------------------------------------------------------------------------
// Bullet allocates tree nodes and pair records as objects move between its broadphase sets, every
// few frames of ordinary play. Its blocks go through this pool instead: freed blocks are kept by
// size and handed out again, so a steady frame allocates nothing. Process-wide on purpose, as
// Bullet's allocator hook is: it holds only free memory, never world state.
class BulletPool {
  public:
    static void* Allocate(std::size_t size) {
        const std::size_t cls = (size + kHeader + kGranule - 1) / kGranule;
        Block* block = nullptr;
        if (cls < kClasses && free_[cls]) {
            block = free_[cls];
            free_[cls] = block->next;
        } else {
            block = static_cast<Block*>(std::malloc(cls < kClasses ? cls * kGranule : size + kHeader));
            if (!block) return nullptr;
        }
        block->cls = cls;
        return reinterpret_cast<unsigned char*>(block) + kHeader;
    }
    static void Free(void* p) {
        if (!p) return;
        auto* block = reinterpret_cast<Block*>(static_cast<unsigned char*>(p) - kHeader);
        if (block->cls >= kClasses) {
            std::free(block);
            return;
        }
        block->next = free_[block->cls];
        free_[block->cls] = block;
    }
    // Before the first Bullet object: every block Bullet frees must have come from here.
    static void Install() {
        static const bool installed = [] {
            btAlignedAllocSetCustom(&Allocate, &Free);
            return true;
        }();
        (void)installed;
    }

  private:
    struct Block {
        std::size_t cls;
        Block* next;
    };
    static constexpr std::size_t kHeader = 16;  // keeps what follows 16-byte aligned
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 64;  // blocks up to 4 KiB are kept
    static inline Block* free_[kClasses] = {};
};
static_assert(sizeof(void*) * 2 <= 16, "a block's header fits its 16 bytes");
// Broadphase groups: solids pair only with triggers, and bodies (which do not collide) with nothing.
constexpr int kSolidGroup = 1;
constexpr int kTriggerGroup = 2;
// The smallest size a volume takes, so a zero or negative size set in code cannot upset the library.
constexpr float kSmallest = 1e-4f;

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quat FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

bool Reaches(const Collider& volume, const Vec3& center, float radius) {
    const Vec3 nearest = volume.ClosestPoint(center);
    const Vec3 d = nearest - center;
    return glm::dot(d, d) <= radius * radius;
}

bool OnLayers(int layer, std::uint32_t mask) {
    if (layer < 0 || layer > 31) return mask == kAllLayers;
    return ((mask >> layer) & 1u) != 0;
}

// The authored sizes of a volume, to notice when they change.
Vec3 Dimensions(const Collider& c) {
    switch (c.shape()) {
        case Collider::Shape::Box:
            return static_cast<const BoxCollider&>(c).size;
        case Collider::Shape::Sphere:
            return {static_cast<const SphereCollider&>(c).radius, 0, 0};
        case Collider::Shape::Capsule: {
            const auto& k = static_cast<const CapsuleCollider&>(c);
            return {k.radius, k.height, 0};
        }
    }
    return Vec3(0);
}

// The library's shape for a volume at a world scale, sized as Collider's own tests size it.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Vec3& scale) {
    const Vec3 s = glm::max(glm::abs(scale), Vec3(kSmallest));
    switch (c.shape()) {
        case Collider::Shape::Box: {
            const Vec3 half = glm::max(static_cast<const BoxCollider&>(c).size * s * 0.5f, Vec3(kSmallest));
            return std::make_unique<btBoxShape>(ToBt(half));
        }
        case Collider::Shape::Sphere: {
            const float r = static_cast<const SphereCollider&>(c).radius * std::max({s.x, s.y, s.z});
            return std::make_unique<btSphereShape>(std::max(r, kSmallest));
        }
        case Collider::Shape::Capsule: {
            const auto& k = static_cast<const CapsuleCollider&>(c);
            const float r = std::max(k.radius * std::max(s.x, s.z), kSmallest);
            const float halfSegment = std::max(0.0f, k.height * s.y * 0.5f - r);
            return std::make_unique<btCapsuleShape>(r, 2.0f * halfSegment);
        }
    }
    return std::make_unique<btSphereShape>(kSmallest);
}

// Solids and triggers only need the broadphase's word, and bodies do not collide: no pair needs
// contact points, so none are computed.
void NoContacts(btBroadphasePair&, btCollisionDispatcher&, const btDispatcherInfo&) {}

}  // namespace

// ---- the library's side -----------------------------------------------------------------------
namespace {
std::vector<btBroadphaseProxy*> WithRoom(std::size_t n) {
    std::vector<btBroadphaseProxy*> v;
    v.reserve(n);
    return v;
}
}  // namespace

struct PhysicsWorld::ColliderEntry {
    // What every step's sync reads comes first, so a level of thousands of resting colliders costs
    // few cache lines each: the transform is kept (a component never changes owner) rather than
    // found again through the component and its object.
    Collider* collider = nullptr;
    const Transform* transform = nullptr;
    const SceneObject* owner = nullptr;
    bool trigger = false;
    // What the simulation was last given, so only what changed is handed over.
    bool placed = false;
    std::uint32_t poseVersion = 0;  // the transform's, when it was last read
    Vec3 position{0.0f}, scale{1.0f}, center{0.0f}, dims{0.0f};
    Quat rotation{1, 0, 0, 0};
    // The bounding sphere as of the last sync: a solid's broadphase box and its overlap test.
    Vec3 worldCenter{0.0f};
    float radius = 0;
    std::uint64_t id = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // a ghost object for a trigger
    // The proxies this one shares broadphase pairs with (see PartnerPairCache). Room for a few
    // from the start, so the first overlaps in play do not allocate.
    std::vector<btBroadphaseProxy*> partners = WithRoom(8);
    std::size_t index = 0, triggerIndex = 0, pendingIndex = 0;  // in Simulation's lists
    bool inWorld = false;
};

struct PhysicsWorld::BodyEntry {
    RigidBody* component = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::size_t index = 0;
    bool kinematic = false;
    float mass = -1;
    Vec3 position{0.0f};  // the pose last given to or taken from the simulation
    Quat rotation{1, 0, 0, 0};
};

namespace {
PhysicsWorld::ColliderEntry* EntryOf(const btCollisionObject* o);

// The library's hashed pair cache, with each collider's partners kept beside it, so removing a
// collider costs its own pairs rather than a pass over every pair (which made unloading quadratic).
class PartnerPairCache : public btHashedOverlappingPairCache {
  public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        const int before = getNumOverlappingPairs();
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
        if (getNumOverlappingPairs() != before) {
            Partners(a)->push_back(b);
            Partners(b)->push_back(a);
        }
        return pair;
    }
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* d) override {
        const int before = getNumOverlappingPairs();
        void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, d);
        if (getNumOverlappingPairs() != before) {
            Forget(a, b);
            Forget(b, a);
        }
        return info;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* d) override {
        std::vector<btBroadphaseProxy*>* list = Partners(proxy);
        while (!list->empty()) removeOverlappingPair(proxy, list->back(), d);
    }
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* d) override {
        for (btBroadphaseProxy* other : *Partners(proxy)) {
            if (btBroadphasePair* pair = findPair(proxy, other)) cleanOverlappingPair(*pair, d);
        }
    }

  private:
    // Only colliders pair; a body's list stays empty.
    std::vector<btBroadphaseProxy*>* Partners(btBroadphaseProxy* p) {
        auto* e = EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject));
        return e ? &e->partners : &none_;
    }
    void Forget(btBroadphaseProxy* from, btBroadphaseProxy* other) {
        std::vector<btBroadphaseProxy*>& list = *Partners(from);
        auto it = std::find(list.begin(), list.end(), other);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    }
    std::vector<btBroadphaseProxy*> none_;
};

PhysicsWorld::ColliderEntry* EntryOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsWorld::ColliderEntry*>(o->getUserPointer()) : nullptr;
}

// Whether a ray or a cast stops at this proxy's collider: no trigger, on the mask's layers, not
// under `ignore`, and for a cast against the static scene not on a moving body.
bool CastStopsAt(btBroadphaseProxy* p, std::uint32_t mask, const SceneObject* ignore, bool staticOnly) {
    const PhysicsWorld::ColliderEntry* e = EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject));
    if (!e || e->trigger || !OnLayers(e->collider->Owner().layer, mask)) return false;
    if (staticOnly && e->owner->GetComponent<RigidBody>()) return false;
    for (const SceneObject* o = e->owner; ignore && o; o = o->Parent())
        if (o == ignore) return false;
    return true;
}
}  // namespace

struct PhysicsWorld::Simulation {
    // Small pools: no pair ever needs contact points or algorithms.
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 16;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
        return info;
    }
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    PartnerPairCache pairs;
    btGhostPairCallback ghostPairs;
    btDbvtBroadphase broadphase{&pairs};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape bodyShape;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;  // any order: swapped out on removal
    std::vector<ColliderEntry*> triggers;
    std::vector<ColliderEntry*> pending;  // made, not yet in the world
    std::size_t insertedSinceBalance = 0;
    std::vector<std::unique_ptr<BodyEntry>> bodies;  // in registration order

    Simulation() {
        dispatcher.setNearCallback(&NoContacts);
        static_cast<btOverlappingPairCache&>(pairs).setInternalGhostPairCallback(&ghostPairs);
        world.setGravity(btVector3(0, RigidBody::kGravity, 0));
        // Colliders' broadphase boxes are set here when they move; the world leaves them alone.
        world.setForceUpdateAllAabbs(false);
    }
    ~Simulation() {
        for (auto& b : bodies) world.removeRigidBody(b->body.get());
        for (auto& c : colliders) {
            if (c->inWorld) Leave(*c->object);
        }
    }
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Makes (or remakes, when its kind changed) the collider's object; Insert puts it in the world.
    void Build(ColliderEntry& e) {
        const bool wasIn = e.inWorld;
        if (wasIn) Take(e);
        e.trigger = e.collider->isTrigger;
        const Transform& t = e.collider->transform();
        e.scale = t.lossyScale();
        e.dims = Dimensions(*e.collider);
        e.shape = MakeShape(*e.collider, e.scale);
        e.object = e.trigger ? std::make_unique<btGhostObject>() : std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.get());
        e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    (e.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        e.object->setUserPointer(&e);
        e.object->forceActivationState(DISABLE_SIMULATION);
        e.placed = false;
        if (wasIn) Insert(e);
    }

    void Insert(ColliderEntry& e) {
        // Straight into the broadphase: colliders never move by the simulation, so the world's own
        // object list (which every step walks, and which each removal reorders by swapping its last
        // object in, a far and cold one in a level of thousands) has no need of them.
        btVector3 lo, hi;
        e.object->getCollisionShape()->getAabb(e.object->getWorldTransform(), lo, hi);
        const int group = e.trigger ? kTriggerGroup : kSolidGroup;
        const int mask = e.trigger ? kSolidGroup : kTriggerGroup;
        e.object->setBroadphaseHandle(broadphase.createProxy(
            lo, hi, e.object->getCollisionShape()->getShapeType(), e.object.get(), group, mask, &dispatcher));
        e.inWorld = true;
        if (e.trigger) {
            e.triggerIndex = triggers.size();
            triggers.push_back(&e);
        }
        ++insertedSinceBalance;
    }

    void Take(ColliderEntry& e) {
        Leave(*e.object);
        e.inWorld = false;
        if (e.trigger) DropTrigger(e);
    }

    void Leave(btCollisionObject& o) {
        if (btBroadphaseProxy* proxy = o.getBroadphaseHandle()) {
            pairs.cleanProxyFromPairs(proxy, &dispatcher);
            broadphase.destroyProxy(proxy, &dispatcher);
            o.setBroadphaseHandle(nullptr);
        }
    }

    void Unpend(ColliderEntry& e) {
        pending[e.pendingIndex] = pending.back();
        pending[e.pendingIndex]->pendingIndex = e.pendingIndex;
        pending.pop_back();
    }

    // New colliders join the world together at the next step or query, in a scattered order: the
    // tree grows deep when a level's colliders arrive side by side, and is rebuilt after many.
    void Flush() {
        if (pending.empty()) return;
        const std::size_t n = pending.size();
        std::size_t stride = 7919;
        while (std::gcd(stride, n) != 1) ++stride;
        for (std::size_t k = 0; k < n; ++k) {
            ColliderEntry& e = *pending[k * stride % n];
            Insert(e);
            Sync(e);
        }
        pending.clear();
        if (insertedSinceBalance > 64 && insertedSinceBalance * 8 > colliders.size()) {
            broadphase.optimize();
            insertedSinceBalance = 0;
        }
    }

    void DropTrigger(ColliderEntry& e) {
        triggers[e.triggerIndex] = triggers.back();
        triggers[e.triggerIndex]->triggerIndex = e.triggerIndex;
        triggers.pop_back();
    }

    // Hands the simulation the collider's pose and size when they changed since the last time.
    void Sync(ColliderEntry& e) {
        const Collider& c = *e.collider;
        if (c.isTrigger != e.trigger) Build(e);
        const Transform& t = *e.transform;
        const Vec3 dims = Dimensions(c);
        // A pose that has not gone stale since the last read is the one read then.
        if (e.placed && t.PoseFresh() && t.PoseVersion() == e.poseVersion && dims == e.dims &&
            c.center == e.center)
            return;
        const Vec3 position = t.position();
        const Quat rotation = t.rotation();
        const Vec3 scale = t.lossyScale();
        e.poseVersion = t.PoseVersion();
        if (e.placed && position == e.position && rotation == e.rotation && scale == e.scale &&
            dims == e.dims && c.center == e.center)
            return;
        if (scale != e.scale || dims != e.dims) {
            e.shape = MakeShape(c, scale);
            e.object->setCollisionShape(e.shape.get());
        }
        e.placed = true;
        e.position = position;
        e.rotation = rotation;
        e.scale = scale;
        e.dims = dims;
        e.center = c.center;
        e.worldCenter = position + rotation * (scale * c.center);  // as Transform::TransformPoint
        e.radius = c.BoundingRadius();
        const btTransform pose(ToBt(rotation), ToBt(e.worldCenter));
        e.object->setWorldTransform(pose);
        btVector3 lo, hi;
        if (e.trigger) {
            e.shape->getAabb(pose, lo, hi);
        } else {
            // A solid reaches as far as its bounding sphere (the overlap rule), so its box holds that.
            lo = ToBt(e.worldCenter - Vec3(e.radius));
            hi = ToBt(e.worldCenter + Vec3(e.radius));
        }
        broadphase.setAabb(e.object->getBroadphaseHandle(), lo, hi, &dispatcher);
    }

    void SetKinematic(BodyEntry& b, bool kinematic) {
        btRigidBody& body = *b.body;
        world.removeRigidBody(&body);
        const int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags | (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
        world.addRigidBody(&body, 0, 0);
        body.forceActivationState(DISABLE_DEACTIVATION);
        b.kinematic = kinematic;
    }
};

// ---- the world --------------------------------------------------------------------------------
PhysicsWorld::PhysicsWorld() : sim_((BulletPool::Install(), std::make_unique<Simulation>())) {
    // The step's pair lists start with room, so the first triggers entered in play do not allocate.
    for (auto* list : {&overlaps_, &found_, &exits_, &enters_}) list->reserve(64);
}

PhysicsWorld::~PhysicsWorld() = default;

std::shared_ptr<PhysicsWorld> PhysicsWorld::Create() {
    auto world = std::shared_ptr<PhysicsWorld>(new PhysicsWorld());
    world->self_ = world;
    return world;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.registration_.id != 0) return;
    const std::uint64_t id = nextId_++;
    collider.registration_.id = id;
    collider.registration_.world = self_;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->transform = &collider.transform();
    entry->owner = &collider.Owner();
    entry->id = id;
    entry->index = sim_->colliders.size();
    sim_->Build(*entry);
    entry->pendingIndex = sim_->pending.size();
    sim_->pending.push_back(entry.get());
    byId_.emplace(id, entry.get());
    sim_->colliders.push_back(std::move(entry));
}

void PhysicsWorld::Remove(Collider& collider) {
    const std::uint64_t id = collider.registration_.id;
    auto it = byId_.find(id);
    // Only the registered collider itself can leave: never a stray copy carrying its number.
    if (id == 0 || it == byId_.end() || it->second->collider != &collider) return;
    ColliderEntry& e = *it->second;
    collider.registration_.id = 0;
    collider.registration_.world.reset();
    byId_.erase(it);
    // Its pairs in overlaps_ are left to the next step, which drops them unheard (see Deliver).
    if (e.inWorld) {
        sim_->Take(e);
    } else {
        sim_->Unpend(e);
    }
    auto& list = sim_->colliders;
    const std::size_t at = e.index;
    list[at] = std::move(list.back());
    list[at]->index = at;
    list.pop_back();
}

void PhysicsWorld::Add(RigidBody& component) {
    if (component.registration_.id != 0) return;
    component.registration_.id = nextId_++;
    component.registration_.world = self_;
    auto entry = std::make_unique<BodyEntry>();
    entry->component = &component;
    entry->id = component.registration_.id;
    entry->index = sim_->bodies.size();
    const btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &sim_->bodyShape);
    entry->body = std::make_unique<btRigidBody>(info);
    entry->body->setFlags(entry->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const Transform& t = component.transform();
    entry->position = t.position();
    entry->rotation = t.rotation();
    entry->body->setWorldTransform(btTransform(ToBt(entry->rotation), ToBt(entry->position)));
    entry->body->setInterpolationWorldTransform(entry->body->getWorldTransform());
    sim_->world.addRigidBody(entry->body.get(), 0, 0);
    sim_->SetKinematic(*entry, component.isKinematic);
    sim_->bodies.push_back(std::move(entry));
}

void PhysicsWorld::Remove(RigidBody& component) {
    auto& list = sim_->bodies;
    const std::uint64_t id = component.registration_.id;
    if (id == 0) return;
    // Bodies are few; they stay in registration order, so each step treats them alike.
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& b) { return b->component == &component; });
    if (it == list.end() || (*it)->id != id) return;
    component.registration_.id = 0;
    component.registration_.world.reset();
    DropWheels(component);
    sim_->world.removeRigidBody((*it)->body.get());
    list.erase(it);
}

void PhysicsWorld::SyncColliders() const {
    sim_->Flush();
    for (auto& e : sim_->colliders) sim_->Sync(*e);
}

Collider* PhysicsWorld::Lookup(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second->collider;
}

bool PhysicsWorld::Overlapping(const Collider& trigger, const Collider& other) const {
    const Pair p{trigger.registration_.id, other.registration_.id};
    return p.trigger != 0 && p.other != 0 && std::binary_search(overlaps_.begin(), overlaps_.end(), p);
}

// ---- the step ---------------------------------------------------------------------------------
namespace {
// The library's damping (velocity times (1 - d) to the power dt) that loses `drag` of the velocity
// per second as our drag does (velocity times 1 - drag * dt each step).
float DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    return keep <= 0 ? 1.0f : 1.0f - std::pow(keep, 1.0f / dt);
}
}  // namespace

void PhysicsWorld::Step(float dt) {
    Simulation& s = *sim_;
    // The game's word first: moved transforms, velocities, queued impulses.
    for (auto& b : s.bodies) {
        RigidBody& rb = *b->component;
        btRigidBody& body = *b->body;
        if (rb.isKinematic != b->kinematic) s.SetKinematic(*b, rb.isKinematic);
        const Transform& t = rb.transform();
        const Vec3 position = t.position();
        const Quat rotation = t.rotation();
        if (position != b->position || rotation != b->rotation) {
            const btTransform pose(ToBt(rotation), ToBt(position));
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            b->position = position;
            b->rotation = rotation;
        }
        if (b->kinematic) continue;
        const float mass = std::max(rb.mass, kSmallest);
        if (mass != b->mass) {
            const auto* shape = rb.Owner().GetComponent<Collider>();
            const float r = shape ? std::max(shape->BoundingRadius(), kSmallest) : 0.5f;
            const float inertia = 0.4f * mass * r * r;  // a solid ball's
            body.setMassProps(mass, btVector3(inertia, inertia, inertia));
            b->mass = mass;
        }
        body.updateInertiaTensor();
        body.setGravity(rb.useGravity ? btVector3(0, RigidBody::kGravity, 0) : btVector3(0, 0, 0));
        body.setDamping(DampingFor(rb.drag, dt), 0);
        body.setLinearVelocity(ToBt(rb.velocity));
        body.setAngularVelocity(ToBt(rb.angularVelocity));
        body.applyCentralImpulse(ToBt(rb.pendingImpulse_));
        body.applyTorqueImpulse(ToBt(rb.pendingTorque_));
        rb.pendingImpulse_ = Vec3(0);
        rb.pendingTorque_ = Vec3(0);
    }

    if (dt > 0) s.world.stepSimulation(dt, 0, dt);

    for (auto& b : s.bodies) {
        if (b->kinematic) continue;
        RigidBody& rb = *b->component;
        const btRigidBody& body = *b->body;
        Transform& t = rb.transform();
        t.SetPosition(FromBt(body.getWorldTransform().getOrigin()));
        rb.velocity = FromBt(body.getLinearVelocity());
        rb.angularVelocity = FromBt(body.getAngularVelocity());
        // A body that does not turn keeps the game's rotation exactly.
        if (rb.angularVelocity != Vec3(0)) t.SetRotation(FromBt(body.getWorldTransform().getRotation()));
        b->position = t.position();
        b->rotation = t.rotation();
    }

    SyncColliders();
    FindOverlaps();

    // The changes, with no callback running yet, so the lists are stable.
    exits_.clear();
    enters_.clear();
    std::set_difference(overlaps_.begin(), overlaps_.end(), found_.begin(), found_.end(),
                        std::back_inserter(exits_));
    std::set_difference(found_.begin(), found_.end(), overlaps_.begin(), overlaps_.end(),
                        std::back_inserter(enters_));
    overlaps_.swap(found_);

    // Callbacks may switch colliders off or make new ones; each delivery looks both ends up again.
    for (const Pair& p : exits_) Deliver(p, false);
    for (const Pair& p : enters_) Deliver(p, true);
}

void PhysicsWorld::FindOverlaps() {
    found_.clear();
    for (ColliderEntry* t : sim_->triggers) {
        const auto& ghost = static_cast<const btGhostObject&>(*t->object);
        for (int i = 0, n = ghost.getNumOverlappingObjects(); i < n; ++i) {
            const ColliderEntry* o = EntryOf(ghost.getOverlappingObject(i));
            if (!o || o->trigger || o->owner == t->owner) continue;
            if (Reaches(*t->collider, o->worldCenter, o->radius)) found_.push_back({t->id, o->id});
        }
    }
    std::sort(found_.begin(), found_.end());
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
    notify(pair.trigger, pair.other);
    notify(pair.other, pair.trigger);
}

// ---- queries ----------------------------------------------------------------------------------
std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   std::uint32_t layerMask) const {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, layerMask, out);
    return out;
}

void PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                 std::vector<Collider*>& out) const {
    SyncColliders();
    OverlapSphereAsLastSynced(center, radius, layerMask, out);
}

void PhysicsWorld::OverlapSphereAsLastSynced(const Vec3& center, float radius, std::uint32_t layerMask,
                                             std::vector<Collider*>& out) const {
    struct Candidates : btBroadphaseAabbCallback {
        explicit Candidates(std::vector<ColliderEntry*>& into) : found(into) {}
        std::vector<ColliderEntry*>& found;
        bool process(const btBroadphaseProxy* p) override {
            if (auto* e = EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject)))
                found.push_back(e);
            return true;
        }
    };
    // Taken out while the search runs: a search from inside another's caller starts its own.
    std::vector<ColliderEntry*> found = std::move(overlapCandidates_);
    found.clear();
    Candidates candidates(found);
    const float r = std::max(radius, 0.0f);
    sim_->broadphase.aabbTest(ToBt(center - Vec3(r)), ToBt(center + Vec3(r)), candidates);
    std::erase_if(found, [&](const ColliderEntry* e) {
        return !OnLayers(e->collider->Owner().layer, layerMask) || !Reaches(*e->collider, center, r);
    });
    std::sort(found.begin(), found.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->id < b->id; });
    out.clear();
    out.reserve(found.size());
    for (const ColliderEntry* e : found) out.push_back(e->collider);
    overlapCandidates_ = std::move(found);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask) const {
    SyncColliders();
    return RayTest(origin, direction, maxDistance, layerMask);
}

std::optional<RaycastHit> PhysicsWorld::RayTest(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, const SceneObject* ignore) const {
    const float length = glm::length(direction);
    if (!(length > 1e-6f) || !(maxDistance > 0) || !std::isfinite(length)) return std::nullopt;
    const float reach = std::min(maxDistance, 1e6f);  // an endless ray stays a finite segment
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction / length * reach);
    struct Nearest : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        std::uint32_t mask = kAllLayers;
        const SceneObject* ignore = nullptr;
        bool needsCollision(btBroadphaseProxy* p) const override {
            return CastStopsAt(p, mask, ignore, false);
        }
    } nearest(from, to);
    nearest.mask = layerMask;
    nearest.ignore = ignore;
    // The library's more exact cast against rounded shapes (its default is off by millimetres).
    nearest.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    sim_->world.rayTest(from, to, nearest);
    if (!nearest.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.collider = EntryOf(nearest.m_collisionObject)->collider;
    hit.point = FromBt(nearest.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(nearest.m_hitNormalWorld));
    hit.distance = nearest.m_closestHitFraction * reach;
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::SphereCastStatic(const Vec3& origin, float radius,
                                                         const Vec3& direction, float maxDistance,
                                                         std::uint32_t layerMask,
                                                         const SceneObject* ignore) const {
    const float length = glm::length(direction);
    if (!(length > 1e-6f) || !(maxDistance > 0) || !(radius > 0) || !std::isfinite(length))
        return std::nullopt;
    SyncColliders();
    const float reach = std::min(maxDistance, 1e6f);
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(ToBt(origin));
    to.setOrigin(ToBt(origin + direction / length * reach));
    struct Nearest : btCollisionWorld::ClosestConvexResultCallback {
        using ClosestConvexResultCallback::ClosestConvexResultCallback;
        std::uint32_t mask = kAllLayers;
        const SceneObject* ignore = nullptr;
        bool needsCollision(btBroadphaseProxy* p) const override {
            return CastStopsAt(p, mask, ignore, true);
        }
    } nearest(from.getOrigin(), to.getOrigin());
    nearest.mask = layerMask;
    nearest.ignore = ignore;
    const btSphereShape sphere(radius);
    sim_->world.convexSweepTest(&sphere, from, to, nearest);
    if (!nearest.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.collider = EntryOf(nearest.m_hitCollisionObject)->collider;
    hit.point = FromBt(nearest.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(nearest.m_hitNormalWorld));
    hit.distance = nearest.m_closestHitFraction * reach;
    return hit;
}

// ---- for the wheels ---------------------------------------------------------------------------
btRigidBody* PhysicsWorld::NativeBody(const RigidBody& component) const {
    for (const auto& b : sim_->bodies) {
        if (b->component == &component) return b->body.get();
    }
    return nullptr;
}

btDiscreteDynamicsWorld& PhysicsWorld::NativeWorld() const {
    return sim_->world;
}

}  // namespace platform
