#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/BlockPool.h"
#include "core/Component.h"
#include "core/ComponentList.h"
#include "core/Transform.h"

namespace platform {

class Engine;

// A node of the scene graph: name, tag, layer, active switch, children and components in order.
class SceneObject : public PooledBlocks {
    // The engine's bookkeeping first, with the flag a scene unload reads: the pool puts the object on
    // a cache-line boundary, so passes over a whole scene (activation, unload) read one line of it
    // (the flags, the parent, the components and where the children begin and end) and its
    // components. The transform with its cached world pose goes last.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;
    bool destroyPending_ = false;

  public:
    // Kept when a scene loads (only meaningful on a root).
    bool survivesSceneLoad = false;

  private:
    SceneObject* parent_ = nullptr;
    ComponentList components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    // The engine whose world the object joined; it stays set after the object leaves, so the
    // object's components can still give their places up as they go.
    Engine* engine_ = nullptr;

  public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(std::size_t i) const { return *children_.at(i); }
    // Adds a new child at the end and returns it; it is activated when this object is active.
    SceneObject& CreateChild(std::string childName);
    SceneObject& AddChild(std::unique_ptr<SceneObject> child);
    // A descendant by a relative path ("Panel/Text"); nullptr when there is none.
    SceneObject* Find(std::string_view path);
    // Path from the root of its tree, names joined by '/'.
    std::string Path() const;
    // True while this object is part of the running world (under one of the engine's roots).
    bool InWorld() const { return inWorld_; }
    // The engine of the world this object is (or was) part of. Components reach their engine here.
    Engine& engine() const;
    Engine* engineOrNull() const { return engine_; }
    bool IsDestroyed() const { return destroyPending_; }

    template <class T>
    T& AddComponent();
    Component& AddComponent(std::unique_ptr<Component> component, std::uint8_t hooks);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const ComponentList& Components() const { return components_; }

  private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    // Passes over many objects (activation, unload) meet objects that are no longer cached, one
    // after another: a pass asks for the ones a few steps ahead, first their first two lines (flags,
    // parent, components, children, names), then their first component once those lines have come.
    static constexpr std::size_t kPrefetchAhead = 8;
    static void PrefetchLines(const SceneObject* o) {
        if (!o) return;
        __builtin_prefetch(o);
        __builtin_prefetch(reinterpret_cast<const char*>(o) + 64);
    }
    static void PrefetchFirstComponent(const SceneObject* o) {
        if (o && !o->components_.empty()) __builtin_prefetch(o->components_[0].get());
    }
    static const SceneObject* Raw(const SceneObject* o) { return o; }
    static const SceneObject* Raw(const std::unique_ptr<SceneObject>& o) { return o.get(); }
    // Both, for entry i of a list walked forward (entries may be null).
    template <class List>
    static void PrefetchAhead(const List& list, std::size_t i) {
        const std::size_t n = list.size();
        if (i + 2 * kPrefetchAhead < n) PrefetchLines(Raw(list[i + 2 * kPrefetchAhead]));
        if (i + kPrefetchAhead < n) PrefetchFirstComponent(Raw(list[i + kPrefetchAhead]));
    }
    // The same for a list walked backward.
    template <class List>
    static void PrefetchBehind(const List& list, std::size_t i) {
        if (i >= 2 * kPrefetchAhead) PrefetchLines(Raw(list[i - 2 * kPrefetchAhead]));
        if (i >= kPrefetchAhead) PrefetchFirstComponent(Raw(list[i - kPrefetchAhead]));
    }

    void SetInWorld(Engine* engine, bool value);
    void RefreshActive();
    void PropagateActivation(bool nowActive);
    // Whether destroying this tree calls anything: an OnDestroy, a survivor giving up its place, or
    // sequences and delayed calls to end.
    bool HasDestroyWork() const;
    std::unique_ptr<SceneObject> DetachChild(SceneObject& child);

    Transform transform_;
};

template <class T>
T& SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(AddComponent(std::make_unique<T>(), HookMaskOf<T>()));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && inWorld_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (!includeInactive && !child->activeSelf_) continue;
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace platform
