#include "scene/FieldReader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "core/SceneObject.h"
#include "reflect/Reflection.h"
#include "scene/AssetCache.h"
#include "scene/SceneError.h"

namespace platform::scene_io {
namespace {
using Json = nlohmann::json;

const Json& J(const JsonNode* n) {
    return *reinterpret_cast<const Json*>(n);
}
const JsonNode* N(const Json& j) {
    return reinterpret_cast<const JsonNode*>(&j);
}

std::string Shown(const Json& v) {
    switch (v.type()) {
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        default: {
            std::string s = v.dump();
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            return s;
        }
    }
}

[[noreturn]] void Expected(const ReadContext& ctx, const Json& v, std::string_view what) {
    Fail(ctx.file, N(v), "expected " + std::string(what) + ", got " + Shown(v));
}

bool ReadBool(const ReadContext& ctx, const Json& v) {
    if (!v.is_boolean()) Expected(ctx, v, "true or false");
    return v.get<bool>();
}

int ReadInt(const ReadContext& ctx, const Json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
    } else if (v.is_number_integer()) {
        const auto x = v.get<std::int64_t>();
        if (x >= INT_MIN && x <= INT_MAX) return static_cast<int>(x);
    } else if (v.is_number_float()) {
        // 2.0 is as good as 2; 1.5 is a mistake.
        const double d = v.get<double>();
        if (std::floor(d) == d && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
    }
    Expected(ctx, v, "a whole number (int)");
}

float ReadFloat(const ReadContext& ctx, const Json& v) {
    if (!v.is_number()) Expected(ctx, v, "a number");
    const double d = v.get<double>();
    // Narrowing a double beyond float's range is undefined, not infinity.
    if (std::fabs(d) > static_cast<double>(FLT_MAX)) Expected(ctx, v, "a number within float range");
    return static_cast<float>(d);
}

const std::string& ReadString(const ReadContext& ctx, const Json& v) {
    if (!v.is_string()) Expected(ctx, v, "a string");
    return v.get_ref<const std::string&>();
}

Vec3 ReadVec3(const ReadContext& ctx, const Json& v) {
    if (!v.is_array() || v.size() != 3) Expected(ctx, v, "[x, y, z]");
    return {ReadFloat(ctx, v[0]), ReadFloat(ctx, v[1]), ReadFloat(ctx, v[2])};
}

Color ReadColor(const ReadContext& ctx, const Json& v) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) Expected(ctx, v, "[r, g, b] or [r, g, b, a]");
    Color c{ReadFloat(ctx, v[0]), ReadFloat(ctx, v[1]), ReadFloat(ctx, v[2])};
    if (v.size() == 4) c.a = ReadFloat(ctx, v[3]);
    return c;
}

int ReadEnum(const ReadContext& ctx, const FieldType& t, const Json& v) {
    if (v.is_string()) {
        const std::string& name = v.get_ref<const std::string&>();
        std::string known;
        for (const auto& [n, value] : t.enumValues) {
            if (n == name) return value;
            known += known.empty() ? n : ", " + n;
        }
        Fail(ctx.file, N(v), "unknown value \"" + name + "\"; expected one of " + known);
    }
    if (!v.is_number()) Expected(ctx, v, "an enum name or number");
    const int x = ReadInt(ctx, v);
    if (t.enumValues.empty()) return x;
    for (const auto& named : t.enumValues) {
        if (named.second == x) return x;
    }
    Fail(ctx.file, N(v), "no enum value is numbered " + std::to_string(x));
}

// A path from the scene root, or from the prefab's root when it starts with "./".
SceneObject* ReadObjectRef(const ReadContext& ctx, const Json& v) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) Expected(ctx, v, "a path to an object, or null");
    if (!ctx.objects) Fail(ctx.file, N(v), "a data asset cannot refer to scene objects");
    const std::string& path = v.get_ref<const std::string&>();
    const std::string_view p = path;
    SceneObject* found = nullptr;
    if (p == "." || p.starts_with("./")) {
        if (!ctx.file.prefabRoot)
            Fail(ctx.file, N(v), "\"./\" paths only mean something inside a prefab file");
        found = p.size() <= 2 ? ctx.file.prefabRoot : ctx.objects->Walk(ctx.file.prefabRoot, p.substr(2));
    } else {
        found = ctx.objects->Walk(nullptr, p);
    }
    if (!found) Fail(ctx.file, N(v), "no object at path \"" + path + "\"");
    return found;
}

Component* FirstAccepted(const SceneObject& o, bool (*accepts)(Component*)) {
    for (const auto& c : o.Components()) {
        if (accepts(c.get())) return c.get();
    }
    return nullptr;
}

Component* ReadComponentRef(const ReadContext& ctx, const Json& v, bool (*accepts)(Component*),
                            std::type_index type) {
    SceneObject* o = ReadObjectRef(ctx, v);
    if (!o) return nullptr;
    Component* c = FirstAccepted(*o, accepts);
    // The name is looked up now, not at registration: the wanted type may be registered later.
    if (!c) {
        Fail(ctx.file, N(v),
             "object \"" + v.get<std::string>() + "\" has no " + ComponentTypeNameOf(type) + " component");
    }
    return c;
}

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Bool:
            return "true or false";
        case ArgKind::Int:
            return "a whole number";
        case ArgKind::Float:
            return "a number";
        case ArgKind::String:
            return "a string";
        case ArgKind::Object:
        case ArgKind::Transform:
            return "an object path";
        case ArgKind::Vec3:
            return "[x, y, z]";
        case ArgKind::Component:
            return "a path to an object with the component";
    }
    return "?";
}

void ReadArgument(const ReadContext& ctx, const MethodInfo& m, const std::string& typeName, const Json* arg,
                  const Json& binding, BoundArgument& out) {
    if (m.arg == ArgKind::None) {
        if (arg && !arg->is_null()) Fail(ctx.file, N(*arg), typeName + "." + m.name + " takes no argument");
        return;
    }
    if (!arg) {
        Fail(ctx.file, N(binding),
             typeName + "." + m.name + " takes " + ArgKindName(m.arg) + "; no \"arg\" given");
    }
    switch (m.arg) {
        case ArgKind::None:
            break;
        case ArgKind::Bool:
            out.emplace<bool>(ReadBool(ctx, *arg));
            break;
        case ArgKind::Int:
            out.emplace<int>(ReadInt(ctx, *arg));
            break;
        case ArgKind::Float:
            out.emplace<float>(ReadFloat(ctx, *arg));
            break;
        case ArgKind::String:
            out.emplace<std::string>(ReadString(ctx, *arg));
            break;
        case ArgKind::Object:
            out.emplace<SceneObject*>(ReadObjectRef(ctx, *arg));
            break;
        case ArgKind::Transform: {
            SceneObject* o = ReadObjectRef(ctx, *arg);
            out.emplace<Transform*>(o ? &o->transform() : nullptr);
            break;
        }
        case ArgKind::Vec3:
            out.emplace<Vec3>(ReadVec3(ctx, *arg));
            break;
        case ArgKind::Component:
            out.emplace<Component*>(ReadComponentRef(ctx, *arg, m.acceptsComponent, m.componentType));
            break;
    }
}

EventBinding ReadBinding(const ReadContext& ctx, const Json& b) {
    if (!b.is_object()) Expected(ctx, b, "a binding {\"target\", \"component\", \"method\", \"arg\"}");
    const Json* target = nullptr;
    const Json* component = nullptr;
    const Json* method = nullptr;
    const Json* arg = nullptr;
    for (auto it = b.begin(); it != b.end(); ++it) {
        const std::string_view key = it.key();
        if (key == "target") {
            target = &it.value();
        } else if (key == "component") {
            component = &it.value();
        } else if (key == "method") {
            method = &it.value();
        } else if (key == "arg") {
            arg = &it.value();
        } else {
            Fail(ctx.file, N(it.value()),
                 "unknown key \"" + it.key() + "\" in a binding (expected target, component, method, arg)");
        }
    }
    if (!target) Fail(ctx.file, N(b), "a binding needs a \"target\"");
    if (!method) Fail(ctx.file, N(b), "a binding needs a \"method\"");
    BindingSource out;
    out.target = ReadObjectRef(ctx, *target);
    if (!out.target) Fail(ctx.file, N(*target), "a binding needs a target object, not null");
    out.methodName = ReadString(ctx, *method);

    if (!component) {
        if (out.methodName != "SetActive") {
            Fail(ctx.file, N(*method),
                 "scene objects have no bindable method \"" + out.methodName +
                     "\" (only SetActive); a component's method needs \"component\"");
        }
        if (!arg) Fail(ctx.file, N(b), "SetActive takes true or false; no \"arg\" given");
        out.argument.emplace<bool>(ReadBool(ctx, *arg));
        return MakeBinding(std::move(out));
    }
    const std::string& typeName = ReadString(ctx, *component);
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type) Fail(ctx.file, N(*component), "unknown component type \"" + typeName + "\"");
    for (const auto& c : out.target->Components()) {
        if (type->isInstance(c.get())) {
            out.component = c.get();
            break;
        }
    }
    if (!out.component) {
        Fail(ctx.file, N(*target),
             "object \"" + target->get<std::string>() + "\" has no " + typeName + " component");
    }
    const MethodInfo* m = type->FindMethod(out.methodName);
    if (!m) Fail(ctx.file, N(*method), typeName + " has no bindable method \"" + out.methodName + "\"");
    out.method = m;
    ReadArgument(ctx, *m, typeName, arg, b, out.argument);
    return MakeBinding(std::move(out));
}

bool NamesObjects(const FieldType& t);

// Records are described once and live for the program, so the answer is kept per record.
bool RecordNamesObjects(const RecordInfo& record) {
    static std::unordered_map<const RecordInfo*, bool> known;
    if (const auto it = known.find(&record); it != known.end()) return it->second;
    bool names = false;
    for (const FieldInfo& f : record.fields) names = names || NamesObjects(f.type);
    known.emplace(&record, names);
    return names;
}

bool NamesObjects(const FieldType& t) {
    switch (t.kind) {
        case FieldKind::Object:
        case FieldKind::Transform:
        case FieldKind::Component:
        case FieldKind::Event:
            return true;
        case FieldKind::Array:
            return NamesObjects(*t.element);
        case FieldKind::Record:
            return RecordNamesObjects(*t.record);
        default:
            return false;
    }
}

void ReadRecordFields(const ReadContext& ctx, const RecordInfo& record, void* self, const Json& object);
void ReadValue(const ReadContext& ctx, const FieldType& t, void* address, const Json& v) {
    switch (t.kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(address) = ReadBool(ctx, v);
            break;
        case FieldKind::Int:
            *static_cast<int*>(address) = ReadInt(ctx, v);
            break;
        case FieldKind::Float:
            *static_cast<float*>(address) = ReadFloat(ctx, v);
            break;
        case FieldKind::String:
            *static_cast<std::string*>(address) = ReadString(ctx, v);
            break;
        case FieldKind::Vec3:
            *static_cast<Vec3*>(address) = ReadVec3(ctx, v);
            break;
        case FieldKind::Color:
            *static_cast<Color*>(address) = ReadColor(ctx, v);
            break;
        case FieldKind::Enum:
            t.setEnum(address, ReadEnum(ctx, t, v));
            break;
        case FieldKind::Object:
            *static_cast<SceneObject**>(address) = ReadObjectRef(ctx, v);
            break;
        case FieldKind::Transform: {
            SceneObject* o = ReadObjectRef(ctx, v);
            *static_cast<Transform**>(address) = o ? &o->transform() : nullptr;
            break;
        }
        case FieldKind::Component:
            t.setComponent(address, ReadComponentRef(ctx, v, t.acceptsComponent, t.componentType));
            break;
        case FieldKind::Asset: {
            if (v.is_null()) {
                t.setAsset(address, nullptr, {});
                break;
            }
            const std::string& path = ReadString(ctx, v);
            std::shared_ptr<void> data;
            try {
                data = AssetCache::LoadRecord(path, *t.assetRecord, t.newAsset);
            } catch (const SceneError& e) {
                throw SceneError(std::string(e.what()) + " (the asset used at " + ctx.file.name + ": " +
                                 PointerOf(ctx.file, N(v)) + ")");
            }
            t.setAsset(address, std::move(data), path);
            break;
        }
        case FieldKind::AssetPath:
            static_cast<AssetPath*>(address)->path = v.is_null() ? std::string() : ReadString(ctx, v);
            break;
        case FieldKind::Array: {
            if (!v.is_array()) Expected(ctx, v, "an array");
            // Authored arrays replace the whole list: elements start from their defaults.
            t.resize(address, 0);
            t.resize(address, v.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                ReadValue(ctx, *t.element, t.elementAt(address, i), v[i]);
            break;
        }
        case FieldKind::Record:
            if (!v.is_object()) Expected(ctx, v, "an object of fields");
            ReadRecordFields(ctx, *t.record, address, v);
            break;
        case FieldKind::Event: {
            if (!v.is_array()) Expected(ctx, v, "an array of bindings");
            if (!ctx.objects) Fail(ctx.file, N(v), "a data asset cannot hold event bindings");
            std::vector<EventBinding>& list = *t.bindings(address);
            list.clear();
            list.reserve(v.size());
            for (const Json& b : v) list.push_back(ReadBinding(ctx, b));
            break;
        }
    }
}

[[noreturn]] void UnknownField(const ReadContext& ctx, const Json& at, const std::string& key,
                               const std::string& typeName) {
    Fail(ctx.file, N(at), "unknown field \"" + key + "\"" + (typeName.empty() ? "" : " on " + typeName));
}

void ReadRecordFields(const ReadContext& ctx, const RecordInfo& record, void* self, const Json& object) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const FieldInfo* f = record.FindField(it.key());
        if (!f) UnknownField(ctx, it.value(), it.key(), record.name);
        ReadValue(ctx, f->type, f->Address(self), it.value());
    }
}

// A direct reference whose object is already built is set now, while its JSON is still in the
// cache. The answer cannot change later: the index only grows, and the first object of a name
// under a parent stays the first. Returns false for anything that must wait for the end of the load.
bool ReadEarly(const ReadContext& ctx, const FieldType& t, void* address, const Json& v) {
    if (t.kind != FieldKind::Object && t.kind != FieldKind::Transform && t.kind != FieldKind::Component)
        return false;
    if (!v.is_string()) {
        ReadValue(ctx, t, address, v);  // null, or a fault reported at once
        return true;
    }
    const std::string_view p = v.get_ref<const std::string&>();
    SceneObject* found = nullptr;
    if (p == "." || p.starts_with("./")) {
        if (!ctx.file.prefabRoot) return false;
        found = p.size() <= 2 ? ctx.file.prefabRoot : ctx.objects->Walk(ctx.file.prefabRoot, p.substr(2));
    } else {
        found = ctx.objects->Walk(nullptr, p);
    }
    if (!found) return false;
    switch (t.kind) {
        case FieldKind::Object:
            *static_cast<SceneObject**>(address) = found;
            return true;
        case FieldKind::Transform:
            *static_cast<Transform**>(address) = &found->transform();
            return true;
        default: {
            // The object being filled in may not have all its components yet.
            Component* c = FirstAccepted(*found, t.acceptsComponent);
            if (c) t.setComponent(address, c);
            return c != nullptr;
        }
    }
}

}  // namespace

bool ReadBool(const ReadContext& ctx, const JsonNode* value) {
    return ReadBool(ctx, J(value));
}
int ReadInt(const ReadContext& ctx, const JsonNode* value) {
    return ReadInt(ctx, J(value));
}
const std::string& ReadString(const ReadContext& ctx, const JsonNode* value) {
    return ReadString(ctx, J(value));
}
Vec3 ReadVec3(const ReadContext& ctx, const JsonNode* value) {
    return ReadVec3(ctx, J(value));
}

void ReadComponent(const ReadContext& ctx, const TypeInfo& type, Component& component, const JsonNode* fields,
                   bool listEntry, std::vector<DeferredField>& later) {
    const Json& object = J(fields);
    if (!object.is_object()) Expected(ctx, object, "an object of fields");
    void* self = type.self(&component);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string_view key = it.key();
        if (listEntry && key == "type") continue;
        if (key == "enabled") {
            component.SetEnabled(ReadBool(ctx, it.value()));
            continue;
        }
        const FieldInfo* f = type.FindField(key);
        if (!f) UnknownField(ctx, it.value(), it.key(), type.name);
        void* address = f->Address(self);
        if (!NamesObjects(f->type)) {
            ReadValue(ctx, f->type, address, it.value());
        } else if (!ReadEarly(ctx, f->type, address, it.value())) {
            later.push_back({&ctx.file, &f->type, address, N(it.value())});
        }
    }
}

void ReadDeferred(const DeferredField& field, const ObjectIndex& objects) {
    ReadValue(ReadContext{*field.file, &objects}, *field.type, field.address, J(field.value));
}

void ReadDataAsset(const std::filesystem::path& fullPath, const std::string& name, const RecordInfo& record,
                   void* into) {
    const JsonDocument doc = JsonDocument::ReadFile(fullPath, name);
    SourceFile file;
    file.name = name;
    file.root = doc.Root();
    const ReadContext ctx{file, nullptr};
    const Json& root = J(doc.Root());
    if (!root.is_object()) Expected(ctx, root, "an object of fields");
    ReadRecordFields(ctx, record, into, root);
}

}  // namespace platform::scene_io
