/*
 * Copies an object tree in two passes. The first builds the new objects and cloned components and
 * records each original with its copy in a map; the second walks the reflected fields of the
 * cloned components and swaps pointers through that map. The second pass needs the map complete,
 * since a field may name an object copied later. Only then is the finished tree attached.
 */
#include "scene/Instantiate.h"

#include <cassert>
#include <unordered_map>

#include "core/Engine.h"
#include "core/Log.h"
#include "reflect/Reflection.h"

namespace platform {
namespace {

// Original → copy, for every object and component of the copied tree.
struct CopyMap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    // A pointer with no entry comes back unchanged. If A with child B is copied, a field naming B
    // yields B's copy, while one naming an outside C still yields C. Null is never a key, so it
    // stays null.
    SceneObject* Object(SceneObject* o) const {
        const auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
    // Transforms have no map of their own: they are found through their owner, which is why null
    // must be turned away before the look-up.
    Transform* Of(Transform* t) const {
        if (!t) return nullptr;
        const auto it = objects.find(&t->Owner());
        return it == objects.end() ? t : &it->second->transform();
    }
    Component* Of(Component* c) const {
        const auto it = components.find(c);
        return it == components.end() ? c : it->second;
    }
};

// Recursive, parent before children, with children added in their original order. The raw pointers
// put in `map` stay valid when the returned unique_ptr is moved, because the object itself does
// not move.
std::unique_ptr<SceneObject> CopyTree(const SceneObject& original, CopyMap& map) {
    auto copy = std::make_unique<SceneObject>(original.name);
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->SetActive(original.activeSelf());
    const Transform& from = original.transform();
    Transform& to = copy->transform();
    to.localPosition = from.localPosition;
    to.localRotation = from.localRotation;
    to.localScale = from.localScale;
    map.objects.emplace(&original, copy.get());

    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const auto& c : original.Components()) {
        const Component& component = *c;
        const TypeInfo* type = registry.Of(component);
        if (!type || !type->clone) {
            Log::Error("Instantiate: " + ComponentTypeNameOf(typeid(component)) +
                       " is not a registered, copyable component type");
            assert(false && "Instantiate copies registered, copyable component types only");
            // A skipped component gets no map entry, so the second pass does not visit it.
            continue;
        }
        Component& added = copy->AddComponent(type->clone(component), type->hooks);
        map.components.emplace(c.get(), &added);
    }
    for (std::size_t i = 0; i < original.ChildCount(); ++i) copy->AddChild(CopyTree(original.Child(i), map));
    return copy;
}

// Rewrites in place the value at `address`, which must be of type `t`. Arrays and records recurse
// down to the pointers they hold; kinds that hold none are left alone.
void Remap(const FieldType& t, void* address, const CopyMap& map) {
    switch (t.kind) {
        case FieldKind::Object: {
            auto& p = *static_cast<SceneObject**>(address);
            p = map.Object(p);
            break;
        }
        case FieldKind::Transform: {
            auto& p = *static_cast<Transform**>(address);
            p = map.Of(p);
            break;
        }
        case FieldKind::Component:
            // Goes through the type's accessors instead of casting the address as the cases above
            // do; a null reference is not written.
            if (Component* c = t.getComponent(address)) t.setComponent(address, map.Of(c));
            break;
        case FieldKind::Array: {
            // Checks the element kind once, so an array of 1000 plain numbers costs one test
            // instead of 1000 calls.
            const FieldKind e = t.element->kind;
            if (e != FieldKind::Object && e != FieldKind::Transform && e != FieldKind::Component &&
                e != FieldKind::Array && e != FieldKind::Record && e != FieldKind::Event)
                break;
            for (std::size_t i = 0, n = t.size(address); i < n; ++i)
                Remap(*t.element, t.elementAt(address, i), map);
            break;
        }
        case FieldKind::Record:
            for (const FieldInfo& f : t.record->fields) Remap(f.type, f.Address(address), map);
            break;
        case FieldKind::Event:
            // Listeners added in code belong to whoever subscribed to the original, not to the copy.
            t.dropListeners(address);
            for (EventBinding& binding : *t.bindings(address)) {
                if (!binding.source) continue;
                BindingSource& b = *binding.source;
                b.target = map.Object(b.target);
                if (b.component) b.component = map.Of(b.component);
                if (auto* o = std::get_if<SceneObject*>(&b.argument)) *o = map.Object(*o);
                if (auto* x = std::get_if<Transform*>(&b.argument)) *x = map.Of(*x);
                if (auto* c = std::get_if<Component*>(&b.argument); c && *c) *c = map.Of(*c);
                // Comes after target, component and argument have all been redirected, so it sees
                // their final values.
                binding.Refresh();
            }
            break;
        default:
            break;
    }
}

}  // namespace

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
    CopyMap map;
    std::unique_ptr<SceneObject> copy = CopyTree(original, map);
    // The copies start with the original's pointers; those into the original tree move to the copy.
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const auto& [from, to] : map.components) {
        const TypeInfo* type = registry.Of(*to);
        // Field addresses are computed from what `self` returns, not from the Component pointer.
        void* self = type->self(to);
        for (const FieldInfo& f : type->fields) Remap(f.type, f.Address(self), map);
    }
    // Attaching activates the copy, so it must follow the remapping; otherwise components could
    // start with pointers into the original tree.
    if (parent) return parent->Owner().AddChild(std::move(copy));
    return original.engine().AddRoot(std::move(copy));
}

}  // namespace platform
