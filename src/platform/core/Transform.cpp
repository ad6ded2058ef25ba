/*
 * Derives an object's world pose from its local values and its parent's world pose, and caches the
 * result until it is marked stale. The hierarchy itself lives in the owning SceneObject, so parent
 * and child lookups go through it. Setting a world value converts it to a local one, and
 * reparenting moves the object's ownership between a parent and the engine's roots.
 */
#include "core/Transform.h"

#include <cassert>

#include "core/Engine.h"
#include "core/SceneObject.h"

namespace platform {

Transform* Transform::Parent() const {
    SceneObject* p = owner_->Parent();
    return p ? &p->transform() : nullptr;
}

std::size_t Transform::ChildCount() const {
    return owner_->ChildCount();
}
// An index past the last child throws std::out_of_range, from the at() in SceneObject::Child.
Transform& Transform::Child(std::size_t i) const {
    return owner_->Child(i).transform();
}

void Transform::Recompute() const {
    // The same formulas as composing through the chain on every read, so results do not change.
    if (const Transform* p = Parent()) {
        const Pose& up = p->World();
        // With an unrotated parent at x = 10 with scale 2, local x = 1 lands at 10 + 2 * 1 = 12.
        world_.position = up.position + up.rotation * (up.scale * localPosition.value());
        world_.rotation = up.rotation * localRotation.value();
        world_.scale = up.scale * localScale.value();
    } else {
        world_.position = localPosition;
        world_.rotation = localRotation;
        world_.scale = localScale;
    }
    worldStale_ = false;
}

void Transform::MarkSubtreeStale() {
    worldStale_ = true;
    ++poseVersion_;
    for (const auto& child : owner_->children_) child->transform_.MarkStale();
}

void Transform::SetPosition(const Vec3& world) {
    const Transform* p = Parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = Parent();
    // Quaternion products do not commute: the parent's inverse must stand on the left to cancel
    // the product in Recompute.
    localRotation = p ? glm::inverse(p->rotation()) * world : world;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    const Pose& w = World();
    // Undoes Recompute's steps in reverse order: x = 12 under that parent gives (12 - 10) / 2 = 1.
    // Every scale component must be nonzero.
    return (glm::inverse(w.rotation) * (world - w.position)) / w.scale;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == Parent()) return;
    // Read before detaching, while the old parent still defines the world pose.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    SceneObject& me = *owner_;
    // Owns the object between leaving its old place and joining the new one; `me` stays valid
    // because only the pointer moves.
    std::unique_ptr<SceneObject> self;
    if (SceneObject* old = me.Parent()) {
        self = old->DetachChild(me);
    } else {
        Engine* e = me.engineOrNull();
        assert(e && me.InWorld() && "SetParent on a tree that nobody owns");
        auto& roots = e->roots_;
        for (auto it = roots.begin(); it != roots.end(); ++it) {
            if (it->get() == &me) {
                self = std::move(*it);
                roots.erase(it);
                break;
            }
        }
    }
    assert(self);
    Engine* engine = me.engineOrNull();
    if (parent) {
        parent->Owner().AddChild(std::move(self));
    } else {
        assert(engine && "a root needs the engine of the world it was in");
        engine->AddRoot(std::move(self));
    }
    // The order things are drawn in follows the tree.
    if (engine) ++engine->liveChanges_;
    // Runs after the move, since both setters convert against the new parent. Scale is not
    // compensated: localScale stays, so world scale may change.
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
}

}  // namespace platform
