/*
 * Keeps the process-wide table of component types and answers lookups by authored name or by C++
 * type. Start-up code registers each type, which ends in Add; the loader and the message functions
 * then only read. Bindings get their call thunk here, while messages walk an object's components,
 * look up each one's description and call the matching method through it.
 */
#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <utility>
#include <variant>

#include "reflect/Reflection.h"

namespace platform {

// Scans in the order Describe added the fields, so the first of two equal names wins; null when
// none matches.
const FieldInfo* RecordInfo::FindField(std::string_view n) const {
    for (const auto& f : fields) {
        if (f.name == n) return &f;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    auto it = methods.find(n);
    return it == methods.end() ? nullptr : &it->second;
}

TypeRegistry& TypeRegistry::Instance() {
    // Process-wide: it describes the program's C++ types, filled once at start-up and the same for
    // every engine; no world state lives here.
    static TypeRegistry registry;
    return registry;
}

// The name map owns the description and the type map only points at it. The returned reference
// outlives the move, since the pointer moves and not the object.
TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    TypeInfo& ref = *info;
    byType_[ref.type] = &ref;
    std::string key = ref.name;
    byName_.insert_or_assign(std::move(key), std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName_) out.push_back(info.get());
    return out;
}

// A registered name wins. Otherwise platform::Foo becomes Foo, while a template name stays whole,
// as its last "::" may lie inside the arguments.
std::string ComponentTypeNameOf(std::type_index type) {
    if (const TypeInfo* t = TypeRegistry::Instance().Find(type)) return t->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc, so the text is copied and freed here; freeing null does
    // nothing.
    std::free(demangled);
    // An unregistered type (an interface that registered components implement) is named as
    // authors know the registered ones: without its namespace.
    if (const auto colons = out.rfind("::");
        colons != std::string::npos && out.find('<') == std::string::npos)
        out.erase(0, colons + 2);
    return out;
}

namespace {
// Here self must hold a SceneObject, not a Component as in the method thunks.
void SetActiveThunk(const EventBinding& b) {
    static_cast<SceneObject*>(b.self)->SetActive(b.value.b);
}
}  // namespace

EventBinding MakeBinding(BindingSource source) {
    EventBinding::Thunk thunk = &SetActiveThunk;
    if (source.method) {
        thunk = source.method->invoke;
    } else {
        assert(std::holds_alternative<bool>(source.argument) && "a SetActive binding takes a bool");
    }
    return {thunk, std::move(source)};
}

void SendMessage(SceneObject& object, std::string_view name, float value) {
    const auto& registry = TypeRegistry::Instance();
    // Index loop: a receiver may add components.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component& c = *object.Components()[i];
        const TypeInfo* type = registry.Of(c);
        if (!type) continue;
        const MethodInfo* m = type->FindMethod(name);
        // At most one of the two is set, depending on whether the method takes a float or nothing.
        if (m && m->sendFloat) m->sendFloat(c, value);
        if (m && m->sendPlain) m->sendPlain(c);
    }
}

void SendAnimationEvent(SceneObject& object, std::string_view name, float number, const std::string& text) {
    const auto& registry = TypeRegistry::Instance();
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component& c = *object.Components()[i];
        const TypeInfo* type = registry.Of(c);
        if (!type) continue;
        const MethodInfo* m = type->FindMethod(name);
        // The thunk converts the number: 2.6 reaches an int method as 3 and a bool method as true.
        if (m && m->sendClipEvent) m->sendClipEvent(c, number, text);
    }
}

}  // namespace platform
