#include "ClearanceCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "anim/Animator.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "kit/CharacterMotor.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelPlayer.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "render/Camera.h"
#include "render/ShapeRenderer.h"
#include "scene/Scenes.h"

namespace campus {
namespace {
using platform::Vec3;

// A body brushing a wall is not inside it: the sweep leaves it touching, give or take rounding.
constexpr float kGrace = 0.01f;
// The solids drawn are gathered again this often, in game seconds.
constexpr double kGatherEvery = 1.0;

const char* KindText(ClearanceFault::Kind kind) {
    switch (kind) {
        case ClearanceFault::Kind::PlayerInCollider:
            return "player in collider";
        case ClearanceFault::Kind::CameraInCollider:
            return "camera in collider";
        case ClearanceFault::Kind::CameraInMesh:
            return "camera in drawn solid";
    }
    return "?";
}

// Whether the point (in the unit shape's own space) is inside it. The plane is flat: nothing is in it.
bool InUnitShape(platform::ShapeRenderer::Shape shape, const Vec3& p) {
    using Shape = platform::ShapeRenderer::Shape;
    switch (shape) {
        case Shape::Box:
            return std::abs(p.x) < 0.5f && std::abs(p.y) < 0.5f && std::abs(p.z) < 0.5f;
        case Shape::Sphere:
            return glm::dot(p, p) < 0.25f;
        case Shape::Cylinder:
            return std::abs(p.y) < 1.0f && p.x * p.x + p.z * p.z < 0.25f;
        case Shape::Capsule: {
            const Vec3 axis(0, std::clamp(p.y, -0.5f, 0.5f), 0);
            const Vec3 d = p - axis;
            return glm::dot(d, d) < 0.25f;
        }
        case Shape::Plane:
            return false;
    }
    return false;
}

// The cameras of the world in scene order, found by exact type: a cast for each component of each
// object would cost more than the play.
void FindCameras(const platform::SceneObject& object, std::vector<const platform::Camera*>& out) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components()) {
        // The type's name by address: one comparison, where the type's own comparison may compare
        // the names letter by letter (the runner is one binary, so the name has one address).
        const platform::Component& component = *c;
        if (typeid(component).name() != typeid(platform::Camera).name()) continue;
        out.push_back(static_cast<const platform::Camera*>(&component));
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) FindCameras(object.Child(i), out);
}

// Moved by the simulation, an animator or as part of the player: not the still world.
bool Moves(const platform::SceneObject& object, const platform::SceneObject* player) {
    for (const platform::SceneObject* o = &object; o; o = o->Parent()) {
        if (o == player || o->GetComponent<platform::RigidBody>() || o->GetComponent<platform::Animator>())
            return true;
    }
    return false;
}
}  // namespace

std::string ClearanceFault::Line() const {
    char buffer[160];
    if (kind == Kind::PlayerInCollider)
        std::snprintf(buffer, sizeof buffer, " by %.3f m at (%.2f, %.2f, %.2f), %.1f s, %s", depth, where.x,
                      where.y, where.z, time, walking ? "walking" : "placed there");
    else
        std::snprintf(buffer, sizeof buffer, " at (%.1f, %.1f, %.1f), %.1f s", where.x, where.y, where.z,
                      time);
    return std::string(KindText(kind)) + " " + what + " (" + who + ")" + buffer;
}

void ClearanceCheck::Report(ClearanceFault fault, std::vector<ClearanceFault>& out) {
    const std::string key = std::string(KindText(fault.kind)) + "|" + fault.who + "|" + fault.what;
    if (seen_.insert(key).second) out.push_back(std::move(fault));
}

std::vector<ClearanceFault> ClearanceCheck::Observe(platform::Engine& engine) {
    std::vector<ClearanceFault> out;
    CheckPlayer(engine, out);
    if (camera_) CheckCamera(engine, out);
    return out;
}

void ClearanceCheck::CheckPlayer(platform::Engine& engine, std::vector<ClearanceFault>& out) {
    const auto* gm = game::GamePlayManager::instance(engine);
    if (!gm || !gm->_CurrentPlayer) return;
    const platform::SceneObject& player = gm->_CurrentPlayer->Owner();
    const auto* motor = player.GetComponent<platform::CharacterMotor>();
    const auto* capsule = player.GetComponent<platform::CapsuleCollider>();
    // Only a body that walks: in the car or on the bicycle the player is the vehicle's.
    if (!player.ActiveInHierarchy() || !motor || !motor->IsLive() || !capsule || !capsule->IsLive()) return;
    const platform::Transform& t = player.transform();
    // The scene stands still: a body that has not moved is where it was last checked.
    if (checkedOnce_ && t.position() == checkedAt_) return;
    checkedOnce_ = true;
    checkedAt_ = t.position();
    const Vec3 scale = glm::abs(t.lossyScale());
    body_.radius = capsule->radius * std::max(scale.x, scale.z) - kGrace;
    body_.height = capsule->height * scale.y;
    const Vec3 middle = capsule->WorldCenter();
    const Vec3 feet = middle - Vec3(0, body_.height * 0.5f, 0);
    engine.physics().OverlapSphereAsLastSynced(middle, body_.height * 0.5f + body_.radius,
                                               platform::kAllLayers, near_);
    for (platform::Collider* c : near_) {
        if (!platform::CapsuleMover::Blocks(*c, &player)) continue;
        const float depth = body_.Penetration(*c, feet);
        if (depth <= 0) continue;
        Report({ClearanceFault::Kind::PlayerInCollider, player.Path(), c->Owner().Path(), engine.clock().time,
                depth, motor->IsMoving(), t.position()},
               out);
    }
}

void ClearanceCheck::Gather(platform::Engine& engine) {
    solids_.clear();
    const auto* gm = game::GamePlayManager::instance(engine);
    const platform::SceneObject* player = gm && gm->_CurrentPlayer ? &gm->_CurrentPlayer->Owner() : nullptr;
    const auto visit = [&](auto&& self, platform::SceneObject& o) -> void {
        if (!o.ActiveInHierarchy()) return;
        for (const auto& c : o.Components()) {
            const auto* shape = dynamic_cast<const platform::ShapeRenderer*>(c.get());
            if (!shape || !shape->enabled() || shape->shape == platform::ShapeRenderer::Shape::Plane)
                continue;
            if (Moves(o, player)) break;
            const platform::Transform& t = o.transform();
            const glm::mat4 model =
                glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
                glm::scale(glm::mat4(1.0f), t.lossyScale()) * glm::translate(glm::mat4(1.0f), shape->center) *
                glm::scale(glm::mat4(1.0f), glm::max(glm::abs(shape->size), Vec3(1e-4f)));
            solids_.push_back({static_cast<int>(shape->shape), glm::inverse(model), o.Path()});
        }
        for (std::size_t i = 0; i < o.ChildCount(); ++i) self(self, o.Child(i));
    };
    for (const auto& root : engine.Roots()) visit(visit, *root);
}

void ClearanceCheck::CheckCamera(platform::Engine& engine, std::vector<ClearanceFault>& out) {
    // The cameras are looked for again only when a component has gone live or left since (a camera
    // destroyed or switched off counts), so the list never holds one that is gone; which of them
    // is in view is chosen every frame, as Camera::InView chooses: the live one of highest
    // priority, the first in scene order among equals.
    if (engine.liveChanges() != camerasAtChange_ || !camerasFound_) {
        cameras_.clear();
        for (const auto& root : engine.Roots()) FindCameras(*root, cameras_);
        camerasAtChange_ = engine.liveChanges();
        camerasFound_ = true;
    }
    const platform::Camera* camera = nullptr;
    for (const platform::Camera* c : cameras_) {
        if (c->IsLive() && (!camera || c->priority > camera->priority)) camera = c;
    }
    if (!camera) return;
    const double now = engine.clock().time;
    const int scene = engine.scenes().ActiveIndex();
    if (scene != gatheredScene_ || gatheredAt_ < 0 || now - gatheredAt_ >= kGatherEvery ||
        now < gatheredAt_) {
        Gather(engine);
        gatheredAt_ = now;
        gatheredScene_ = scene;
    }
    const Vec3 at = camera->transform().position();
    // The physics step of this frame has handed the moved colliders over already.
    engine.physics().OverlapSphereAsLastSynced(at, 0.0f, platform::kAllLayers, near_);
    for (platform::Collider* c : near_) {
        if (c->isTrigger || c->Owner().GetComponent<platform::RigidBody>() || !c->Contains(at)) continue;
        Report({ClearanceFault::Kind::CameraInCollider, camera->Owner().Path(), c->Owner().Path(), now, 0,
                false, at},
               out);
    }
    for (const Solid& s : solids_) {
        const Vec3 p(s.toUnit * glm::vec4(at, 1.0f));
        if (InUnitShape(static_cast<platform::ShapeRenderer::Shape>(s.shape), p))
            Report({ClearanceFault::Kind::CameraInMesh, camera->Owner().Path(), s.path, now, 0, false, at},
                   out);
    }
}

}  // namespace campus
