/*
 * Keeps a tree of objects and turns changes in it into component life. An object is active when
 * its own switch is on, it is in the world, no destroy is pending and its parent, if any, is
 * active. RefreshActive compares that with the stored flag, and only a difference reaches
 * PropagateActivation, which handles the components first and then the children. Hooks run in the
 * middle of this and may change the tree again, so the loops recheck the flag at each step.
 */
#include "core/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "core/Engine.h"
#include "core/ObjectPath.h"

namespace platform {

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children first, then components, each in reverse order of creation.
    children_.clear();
    components_.clear();
    // The engine's list holds plain pointers, so an object that dies while queued must take itself
    // out.
    if (destroyPending_) {
        if (Engine* e = engine_) {
            auto& list = e->destroyObjects_;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
    }
}

void SceneObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    const bool should =
        activeSelf_ && inWorld_ && !destroyPending_ && (!parent_ || parent_->activeInHierarchy_);
    if (should != activeInHierarchy_) PropagateActivation(should);
}

void SceneObject::PropagateActivation(bool nowActive) {
    // Set before any hook runs, so a hook that calls SetActive(false) sees a difference and starts
    // a nested pass; the loop here then finds the flag changed and stops.
    activeInHierarchy_ = nowActive;
    if (nowActive) {
        // Index loops: a hook may add components or children, or switch this object off again.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            if (!activeInHierarchy_) return;
            Component& c = *components_[i];
            if (c.destroyed_) continue;
            c.RunAwakeIfNeeded();
            // Waking may have switched the object off, or a nested pass may have made the
            // component live already, so each condition is read after it.
            if (activeInHierarchy_ && c.enabled_ && !c.live_ && !c.destroyed_) c.BecomeLive();
        }
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (!activeInHierarchy_) return;
            children_[i]->RefreshActive();
        }
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            if (activeInHierarchy_) return;
            Component& c = *components_[i];
            if (c.live_) c.LeaveLive();
            // Tested apart from live_, so routines of a component that is not live stop too.
            if (c.routineHead_ != Component::kNotListed) c.StopAllRoutines();
        }
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (activeInHierarchy_) return;
            children_[i]->RefreshActive();
        }
    }
}

bool SceneObject::HasDestroyWork() const {
    for (const auto& slot : components_) {
        const Component& c = *slot;
        if (c.destroyed_) continue;
        if (c.routineHead_ != Component::kNotListed) return true;
        if (c.awake_ && !c.inert_ && (c.hooks_ & (kHookOnDestroy | kTraitSurvivor))) return true;
    }
    for (const auto& child : children_) {
        if (child->HasDestroyWork()) return true;
    }
    return false;
}

Engine& SceneObject::engine() const {
    assert(engine_ && "an object that never joined a world has no engine");
    return *engine_;
}

void SceneObject::SetInWorld(Engine* engine, bool value) {
    inWorld_ = value;
    if (engine) engine_ = engine;
    // Flags are set downwards, but refreshes run upwards. On entering, a child finds its parent
    // still inactive and waits for the parent's pass, so parents wake first; on leaving, children
    // go off before their parent.
    for (auto& child : children_) child->SetInWorld(engine, value);
    if (!parent_ || parent_->inWorld_ == value) RefreshActive();
}

SceneObject& SceneObject::CreateChild(std::string childName) {
    return AddChild(std::make_unique<SceneObject>(std::move(childName)));
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    SceneObject& c = *child;
    c.parent_ = this;
    c.transform_.MarkStale();  // its world pose now follows this object
    children_.push_back(std::move(child));
    if (c.inWorld_ != inWorld_ || (engine_ && c.engine_ != engine_)) {
        c.inWorld_ = inWorld_;
        if (engine_) c.engine_ = engine_;
        // Starts at the grandchildren because the child's own flags are set just above; its
        // refresh below then carries activation down.
        for (auto& grandchild : c.children_) grandchild->SetInWorld(engine_, inWorld_);
    }
    c.RefreshActive();
    return c;
}

// Cuts only the link and hands over ownership, or returns null when the object is not a direct
// child. The world and active flags stay, so an active object added under another active parent in
// the same world runs no activation hooks.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

SceneObject* SceneObject::Find(std::string_view path) {
    return WalkObjectPath(this, path, [](SceneObject* node, std::string_view name) -> SceneObject* {
        for (auto& c : node->children_) {
            if (c->name == name) return c.get();
        }
        return nullptr;
    });
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

// Owner and hooks are set before waking, since the component's code may use them. On an inactive
// object the component just waits for PropagateActivation.
Component& SceneObject::AddComponent(std::unique_ptr<Component> component, std::uint8_t hooks) {
    Component& c = *component;
    c.owner_ = this;
    c.hooks_ = hooks;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        c.RunAwakeIfNeeded();
        if (activeInHierarchy_ && c.enabled_ && !c.live_) c.BecomeLive();
    }
    return c;
}

}  // namespace platform
