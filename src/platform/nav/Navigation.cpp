/*
 * Wraps one Detour mesh with the query and crowd that run on it, and carries the registered agents
 * through it. Build makes the mesh and query; Step makes the crowd when there is none or the
 * agents outgrow it. Each Step places agents missing from the crowd, passes on changed settings
 * and destinations, updates the crowd, then copies the results to scene objects and animators. A
 * crowdIndex_ of -1 means an agent is not in the crowd, and requested_ that the crowd holds its
 * target; ResetCrowd clears both when a crowd is dropped.
 */
#include "nav/Navigation.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "anim/Animator.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "nav/NavAgent.h"
#include "nav/NavFlags.h"

namespace platform {
namespace {
// Bounds both the polygons of a path and the corners PathLength reads from it. A walk that needs
// more is cut short, which PathLength reports as none.
constexpr int kMaxPathPolys = 256;
// The crowd is set up with this as its largest radius, so Place and Step clamp to it before they
// pass a radius on.
constexpr float kMaxAgentRadius = 1.0f;
constexpr float kMinAgentRadius = 0.05f;
// Closer than this to its destination an agent with no stopping distance has arrived.
constexpr float kArrivalSlack = 0.05f;
// A scene object moved further than this since the crowd put it was moved by the game: the agent
// is placed again where it now is.
constexpr float kTeleportSlack = 1e-3f;

// Detour objects come from its own allocators, so they go back through the matching dtFree
// function and not through delete.
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// Detour takes a point as three floats in a row, so this relies on x, y and z lying next to each
// other in Vec3.
const float* Ptr(const Vec3& v) {
    return &v.x;
}
Vec3 FromPtr(const float* p) {
    return {p[0], p[1], p[2]};
}
}  // namespace

// The declaration order matters: members are destroyed last to first, so the crowd and the query
// go before the mesh they point to.
struct Navigation::Mesh {
    NavMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    int crowdCapacity = 0;
    dtQueryFilter filter;
    // Scratch space that PathLength overwrites, so two calls must not run at the same time even
    // though that method is const.
    std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxPathPolys);

    // Searches a box that extends `reach` to each side and twice that up and down, so a reach of 2
    // covers 4 units above and 4 below. Returns 0 when the search fails or finds no polygon;
    // callers must test that before they use onMesh.
    dtPolyRef Nearest(const Vec3& p, float reach, Vec3& onMesh) const {
        const float extents[3] = {reach, 2 * reach, reach};
        dtPolyRef ref = 0;
        float nearest[3] = {p.x, p.y, p.z};
        if (dtStatusFailed(query->findNearestPoly(Ptr(p), extents, &filter, &ref, nearest))) return 0;
        onMesh = FromPtr(nearest);
        return ref;
    }
};

Navigation::Navigation() = default;

Navigation::~Navigation() {
    // The agents are not owned here. Clearing world_ keeps one that lives longer from pointing at
    // a destroyed object.
    for (NavAgent* a : agents_) a->world_ = nullptr;
}

bool Navigation::HasMesh() const {
    return mesh_ != nullptr;
}

bool Navigation::Build(const NavGeometry& geometry, const NavBuildSettings& settings, const void* owner,
                       std::string_view name) {
    // The old mesh takes its crowd with it, so ResetCrowd below has just the agents left to clear.
    mesh_.reset();
    owner_ = nullptr;
    ResetCrowd();
    std::string why;
    // Filled as a local and moved into mesh_ at the very end, so a failure on the way leaves mesh_
    // null, which the other methods treat as having no mesh.
    auto m = std::make_unique<Mesh>();
    m->mesh = BuildNavMesh(geometry, settings, why);
    if (!m->mesh) {
        Log::Error("Navigation: no mesh for " + std::string(name) + ": " + why);
        return false;
    }
    m->query.reset(dtAllocNavMeshQuery());
    if (!m->query || dtStatusFailed(m->query->init(m->mesh.get(), 2048))) {
        Log::Error("Navigation: no mesh for " + std::string(name) + ": the query could not start");
        return false;
    }
    m->filter.setIncludeFlags(kNavWalkFlag);
    m->filter.setExcludeFlags(0);
    mesh_ = std::move(m);
    owner_ = owner;
    return true;
}

void Navigation::Clear(const void* owner) {
    // A level switched off after another one has built must not take the newer mesh away.
    if (!mesh_ || owner != owner_) return;
    ResetCrowd();
    mesh_.reset();
    owner_ = nullptr;
}

// Every agent leaves the crowd; the next step places them again on whatever mesh there is.
void Navigation::ResetCrowd() {
    for (NavAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->requested_ = false;
        a->velocity_ = Vec3(0.0f);
    }
    if (mesh_) {
        mesh_->crowd.reset();
        mesh_->crowdCapacity = 0;
    }
}

std::optional<Vec3> Navigation::NearestPoint(const Vec3& point, float reach) const {
    if (!mesh_) return std::nullopt;
    Vec3 on;
    if (!mesh_->Nearest(point, reach, on)) return std::nullopt;
    return on;
}

std::optional<float> Navigation::PathLength(const Vec3& from, const Vec3& to) const {
    if (!mesh_) return std::nullopt;
    Mesh& m = *mesh_;
    Vec3 a, b;
    const dtPolyRef ra = m.Nearest(from, 2.0f, a), rb = m.Nearest(to, 2.0f, b);
    if (!ra || !rb) return std::nullopt;
    int npath = 0;
    // findPath also succeeds with a partial path when the goal cannot be reached, so its status
    // alone does not prove a way there; the distance check at the end does.
    if (dtStatusFailed(
            m.query->findPath(ra, rb, Ptr(a), Ptr(b), &m.filter, m.path.data(), &npath, kMaxPathPolys)) ||
        npath == 0)
        return std::nullopt;
    std::vector<float> corners(static_cast<std::size_t>(kMaxPathPolys) * 3);
    int ncorners = 0;
    m.query->findStraightPath(Ptr(a), Ptr(b), m.path.data(), npath, corners.data(), nullptr, nullptr,
                              &ncorners, kMaxPathPolys);
    float length = 0;
    const auto corner = [&](int i) { return FromPtr(&corners[3 * static_cast<std::size_t>(i)]); };
    // Corners (0, 0, 0), (3, 0, 0) and (3, 0, 4) add up to 3 + 4 = 7.
    for (int i = 1; i < ncorners; ++i) length += glm::distance(corner(i - 1), corner(i));
    // A path that ends short of the goal (it lies beyond a wall) is not a walk to it.
    if (ncorners == 0 || glm::distance(corner(ncorners - 1), b) > 0.1f) return std::nullopt;
    return length;
}

void Navigation::Add(NavAgent& agent) {
    // An agent that already has a world is left as it is, so adding it twice cannot list it twice.
    if (agent.world_) return;
    agent.world_ = this;
    agent.slot_ = agents_.size();
    agent.crowdIndex_ = -1;
    agent.requested_ = false;
    agents_.push_back(&agent);
}

void Navigation::Remove(NavAgent& agent) {
    if (agent.world_ != this) return;
    if (mesh_ && mesh_->crowd && agent.crowdIndex_ >= 0) mesh_->crowd->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.requested_ = false;
    agent.world_ = nullptr;
    agent.velocity_ = Vec3(0.0f);
    // The last agent fills the gap, so nothing else has to shift: taking A out of [A, B, C] leaves
    // [C, B] with C's slot_ now 0. An agent that is itself the last is copied onto itself and
    // popped.
    NavAgent* last = agents_.back();
    agents_[agent.slot_] = last;
    last->slot_ = agent.slot_;
    agents_.pop_back();
}

// ---- the crowd step -----------------------------------------------------------------------------
void Navigation::Place(NavAgent& a) {
    Mesh& m = *mesh_;
    const Vec3 at = a.transform().position();
    Vec3 onMesh;
    if (!m.Nearest(at, 2.0f, onMesh)) {
        // Step tries an unplaced agent again each time, so the flag keeps this to one message
        // until a placement succeeds.
        if (!a.offMeshLogged_) Log::Error("NavAgent on " + a.Owner().name + ": off the navigation mesh");
        a.offMeshLogged_ = true;
        return;
    }
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, kMinAgentRadius, kMaxAgentRadius);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    // Both ranges follow the clamped radius: 0.4 gives 4.8 units for neighbours and 12 for path
    // optimization.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 3;
    p.separationWeight = 2.0f;
    const int index = m.crowd->addAgent(Ptr(onMesh), &p);
    // The crowd had no room. The index stays -1, so the next Step tries again.
    if (index < 0) return;
    a.crowdIndex_ = index;
    a.offMeshLogged_ = false;
    a.sentSpeed_ = a.speed;
    a.sentAcceleration_ = a.acceleration;
    a.sentRadius_ = a.radius;
    a.sentHeight_ = a.height;
    a.placed_ = at;
    // A fresh crowd agent has no target, so Step must send the destination again if the agent has
    // not arrived.
    a.requested_ = false;
}

void Navigation::Request(NavAgent& a) {
    Mesh& m = *mesh_;
    Vec3 target;
    const dtPolyRef ref = m.Nearest(a.destination_, 2.0f, target);
    if (!ref || !m.crowd->requestMoveTarget(a.crowdIndex_, ref, Ptr(target))) {
        // A destination with no mesh near it is dropped, not retried, and remaining_ then reads as
        // infinity.
        a.hasDestination_ = false;
        return;
    }
    a.requested_ = true;
    a.arrived_ = false;
    a.target_ = target;
}

// Stops at once, with no slide: the game asked it to stand.
void Navigation::Halt(NavAgent& a) {
    dtCrowdAgent* ag = mesh_->crowd->getEditableAgent(a.crowdIndex_);
    mesh_->crowd->resetMoveTarget(a.crowdIndex_);
    // Dropping the target alone would let the agent brake over several updates within its
    // acceleration limit.
    for (float* v : {ag->vel, ag->nvel, ag->dvel}) v[0] = v[1] = v[2] = 0;
    a.requested_ = false;
    a.velocity_ = Vec3(0.0f);
}

// The object goes where the crowd put the agent, facing the way it walks.
void Navigation::Follow(NavAgent& a) {
    const dtCrowdAgent& ag = *mesh_->crowd->getAgent(a.crowdIndex_);
    const Vec3 pos = FromPtr(ag.npos);
    a.velocity_ = FromPtr(ag.vel);
    Transform& t = a.transform();
    t.SetPosition(pos);
    // Read back from the transform, so the teleport test in the next Step compares two values that
    // came from the same place.
    a.placed_ = t.position();
    // Below this speed the heading is mostly noise, so the object keeps its last facing. Height is
    // left out, so a slope does not tilt it.
    const float flat = std::hypot(a.velocity_.x, a.velocity_.z);
    if (a.updateRotation && flat > 0.1f) {
        // Zero degrees faces +z: a velocity of (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
        t.SetRotation(QuatFromEuler(Vec3(0, glm::degrees(std::atan2(a.velocity_.x, a.velocity_.z)), 0)));
    }
    if (!a.requested_) {
        // Measured to the mesh point it was sent to once it had one, so standing at it reads as 0.
        a.remaining_ = !a.hasDestination_ ? std::numeric_limits<float>::infinity()
                       : a.arrived_       ? glm::distance(pos, a.target_)
                                          : glm::distance(pos, a.destination_);
        return;
    }
    // Along the corners the crowd steers by; past the last one, straight on to the target.
    float left = 0;
    Vec3 from = pos;
    for (int i = 0; i < ag.ncorners; ++i) {
        const Vec3 corner = FromPtr(&ag.cornerVerts[3 * static_cast<std::size_t>(i)]);
        left += glm::distance(from, corner);
        from = corner;
    }
    // The crowd keeps just the next few corners. Unless the last one is flagged as the end, the
    // straight leg is added, and the result can be shorter than the real walk.
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
        left += glm::distance(from, FromPtr(ag.targetPos));
    a.remaining_ = left;
    // The crowd may take several updates to work out a path, and until the target is valid the
    // corners need not lead to it. With a stoppingDistance of 0 the agent arrives at 0.05, with
    // 1.5 at 1.5.
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && left <= std::max(a.stoppingDistance, kArrivalSlack)) {
        Halt(a);
        a.arrived_ = true;
    }
}

// The order matters: agents are placed before anything is sent to them, all requests go in before
// the single update, and the animators read velocities that Follow has just set.
void Navigation::Step(float dt) {
    if (!mesh_) {
        for (NavAgent* a : agents_) a->velocity_ = Vec3(0.0f);
    } else {
        Mesh& m = *mesh_;
        if (!m.crowd || static_cast<int>(agents_.size()) > m.crowdCapacity) {
            // Room for twice as many, so a growing crowd starts over rarely.
            ResetCrowd();
            // Ten agents get room for 32; the 33rd forces a new crowd with room for 66.
            const int capacity = std::max(32, static_cast<int>(agents_.size()) * 2);
            m.crowd.reset(dtAllocCrowd());
            if (m.crowd && m.crowd->init(capacity, kMaxAgentRadius, m.mesh.get())) {
                // Place leaves the agents' filter type at 0, so this one filter governs them all.
                m.crowd->getEditableFilter(0)->setIncludeFlags(kNavWalkFlag);
                m.crowdCapacity = capacity;
            } else {
                // Without a crowd the loops below do nothing, and the next Step tries to make one
                // again.
                m.crowd.reset();
            }
        }
        for (std::size_t i = 0; m.crowd && i < agents_.size(); ++i) {
            NavAgent& a = *agents_[i];
            if (a.crowdIndex_ >= 0 && glm::distance(a.transform().position(), a.placed_) > kTeleportSlack) {
                m.crowd->removeAgent(a.crowdIndex_);
                a.crowdIndex_ = -1;
            }
            if (a.crowdIndex_ < 0) Place(a);
            if (a.crowdIndex_ < 0) continue;
            // The raw values are compared, not the clamped ones, so a setting outside its range is
            // not sent again at each step.
            if (a.speed != a.sentSpeed_ || a.acceleration != a.sentAcceleration_ ||
                a.radius != a.sentRadius_ || a.height != a.sentHeight_) {
                dtCrowdAgentParams p = m.crowd->getAgent(a.crowdIndex_)->params;
                p.maxSpeed = std::max(a.speed, 0.0f);
                p.maxAcceleration = std::max(a.acceleration, 0.0f);
                p.radius = std::clamp(a.radius, kMinAgentRadius, kMaxAgentRadius);
                p.height = std::max(a.height, 0.1f);
                m.crowd->updateAgentParameters(a.crowdIndex_, &p);
                a.sentSpeed_ = a.speed;
                a.sentAcceleration_ = a.acceleration;
                a.sentRadius_ = a.radius;
                a.sentHeight_ = a.height;
            }
            // Halt clears requested_ but leaves hasDestination_, so an agent whose isStopped is
            // turned off again is sent on to the same destination by the branch below.
            if (a.isStopped || !a.hasDestination_) {
                if (a.requested_ || a.velocity_ != Vec3(0.0f)) Halt(a);
            } else if (a.hasDestination_ && !a.requested_ && !a.arrived_) {
                Request(a);
            }
        }
        if (m.crowd && dt > 0) m.crowd->update(dt, nullptr);
        for (NavAgent* a : agents_) {
            if (a->crowdIndex_ >= 0 && m.crowd) Follow(*a);
        }
    }
    for (NavAgent* a : agents_) {
        Animator* anim = a->animator;
        if (!anim) continue;
        const auto* controller = anim->controller.get();
        // The parameter is looked up by name just when the controller changes. A missing
        // parameter, or one that is not a float, gives -1 and is then skipped.
        if (controller != a->speedIdFor_) {
            a->speedIdFor_ = controller;
            const int id = anim->ParameterId(a->speedParameter);
            a->speedId_ =
                id >= 0 && controller->parameters[static_cast<std::size_t>(id)].type == ParameterType::Float
                    ? id
                    : -1;
        }
        if (a->speedId_ >= 0) anim->SetFloat(a->speedId_, glm::length(a->velocity_));
    }
}

}  // namespace platform
