/*
 * Turns parsed JSON into values written straight into C++ fields, steered by the reflected type
 * tables. A value first goes through Substitute, which replaces a prefab parameter by what it
 * stands for and picks the file its paths and messages belong to. ReadValue then switches on the
 * field's kind and calls itself for arrays. ReadComponent sets object references early where it
 * can and lists the rest for ReadDeferred, to be run once the objects exist. ReadDataAsset fills
 * an asset, which may not refer to scene objects. Faults end the read through Fail, with the file
 * and the JSON node.
 */
#include "scene/FieldReader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "reflect/Reflection.h"
#include "scene/AssetCache.h"
#include "scene/SceneError.h"

namespace platform::scene_io {
namespace {
using Json = nlohmann::json;

// J and N undo each other. They only change the pointer's type and copy nothing, so J may only be
// given pointers to real Json nodes, and the document must outlive their use.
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
            // 37 characters and three dots make 40, so a long value cannot swamp the message.
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            return s;
        }
    }
}

// Being noreturn, it can stand as the last statement of a reader that returns a value, as in
// ReadInt.
[[noreturn]] void Expected(const ReadContext& ctx, const Json& v, std::string_view what) {
    Fail(ctx.file, N(v), "expected " + std::string(what) + ", got " + Shown(v));
}

// A value where it is meant: a parameter use stands for the value the instance gave (or the
// prefab's default), read in the file that wrote it, so a path given by an instance starts where
// the instance is written.
struct Meant {
    // The file whose parameters, prefab root and name apply to the value; it has to travel along
    // with it.
    const SourceFile* file;
    const Json* value;
};

// Follows a parameter outwards through nested prefabs. If the inner prefab writes "$label", its
// instance gives label as "$title" and the scene's instance gives title as "Play", the loop moves
// from file to file and ends with "Play" in the scene file. A null given by an instance counts as
// given and wins over the default.
Meant Substitute(const SourceFile& file, const Json& v) {
    const SourceFile* f = &file;
    const Json* at = &v;
    while (at->is_string()) {
        const std::string_view name = ParameterUsed(at->get_ref<const std::string&>());
        if (name.empty()) break;
        const Json* given = f->params ? &J(f->params) : nullptr;
        if (given) {
            if (const auto it = given->find(name); it != given->end()) {
                at = &*it;
                f = f->usedBy;  // a prefab instance always has a file it is used in
                continue;
            }
        }
        // Asked only when the instance is silent. The default is taken as it stands, without
        // another lookup, and belongs to the prefab file, so f does not move.
        if (f->defaults) {
            const Json& defaults = J(f->defaults);
            if (const auto it = defaults.find(name); it != defaults.end()) {
                at = &*it;
                break;
            }
        }
        // Two different mistakes: without a using file the text is not in a prefab instance at
        // all; otherwise the instance forgot a value that has no default.
        if (!f->usedBy)
            Fail(*f, N(*at), "parameters (\"$" + std::string(name) + "\") belong in prefab files");
        Fail(*f, N(*at),
             "missing parameter \"" + std::string(name) + "\": the instance gives no value for it");
    }
    return {f, at};
}

// Runs `read(ctx, value)` on the value as meant.
template <class F>
decltype(auto) AsMeant(const ReadContext& ctx, const Json& v, F&& read) {
    // Only the file changes in the new context; the object index and the asset cache stay those of
    // the caller.
    const Meant m = Substitute(ctx.file, v);
    return read(ReadContext{*m.file, ctx.objects, ctx.assets}, *m.value);
}

bool ReadBool(const ReadContext& ctx, const Json& v) {
    if (!v.is_boolean()) Expected(ctx, v, "true or false");
    return v.get<bool>();
}

int ReadInt(const ReadContext& ctx, const Json& v) {
    // The unsigned test comes first because is_number_integer is true for unsigned numbers too.
    // One above INT_MAX, such as 3000000000, matches no return and falls through to the error at
    // the end.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
    } else if (v.is_number_integer()) {
        const auto x = v.get<std::int64_t>();
        if (x >= INT_MIN && x <= INT_MAX) return static_cast<int>(x);
    } else if (v.is_number_float()) {
        // 2.0 is as good as 2; 1.5 is a mistake.
        const double d = v.get<double>();
        // The range is tested before the cast, since casting a double outside int's range is
        // undefined.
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

// The view points into the JSON tree, so a caller that keeps the text beyond the document's life
// must copy it.
std::string_view ReadString(const ReadContext& ctx, const Json& v) {
    if (!v.is_string()) Expected(ctx, v, "a string");
    return Unescaped(v.get_ref<const std::string&>());
}

// Lets a single part of a vector or colour be a parameter, as in ["$x", 0, 2]; each part is then
// read, and reported, in its own file.
float ReadFloatMeant(const ReadContext& ctx, const Json& v) {
    return AsMeant(ctx, v, [](const ReadContext& c, const Json& x) { return ReadFloat(c, x); });
}

Vec2 ReadVec2(const ReadContext& ctx, const Json& v) {
    if (!v.is_array() || v.size() != 2) Expected(ctx, v, "[x, y]");
    return {ReadFloatMeant(ctx, v[0]), ReadFloatMeant(ctx, v[1])};
}

Vec3 ReadVec3(const ReadContext& ctx, const Json& v) {
    if (!v.is_array() || v.size() != 3) Expected(ctx, v, "[x, y, z]");
    return {ReadFloatMeant(ctx, v[0]), ReadFloatMeant(ctx, v[1]), ReadFloatMeant(ctx, v[2])};
}

Color ReadColor(const ReadContext& ctx, const Json& v) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) Expected(ctx, v, "[r, g, b] or [r, g, b, a]");
    // With three numbers alpha keeps Color's own default. The parts are not held to the range 0 to
    // 1.
    Color c{ReadFloatMeant(ctx, v[0]), ReadFloatMeant(ctx, v[1]), ReadFloatMeant(ctx, v[2])};
    if (v.size() == 4) c.a = ReadFloatMeant(ctx, v[3]);
    return c;
}

// Takes a name, matched exactly, or a number, which must belong to a named value. The list of
// known names is gathered during the search, so it is complete when the error needs it.
int ReadEnum(const ReadContext& ctx, const FieldType& t, const Json& v) {
    if (v.is_string()) {
        const auto& name = v.get_ref<const std::string&>();
        std::string known;
        for (const auto& [n, value] : t.enumValues) {
            if (n == name) return value;
            known += known.empty() ? n : ", " + n;
        }
        Fail(ctx.file, N(v), "unknown value \"" + name + "\"; expected one of " + known);
    }
    if (!v.is_number()) Expected(ctx, v, "an enum name or number");
    const int x = ReadInt(ctx, v);
    // An enum registered without names has nothing to check against, so its numbers pass as they
    // are.
    if (t.enumValues.empty()) return x;
    for (const auto& named : t.enumValues) {
        if (named.second == x) return x;
    }
    Fail(ctx.file, N(v), "no enum value is numbered " + std::to_string(x));
}

// A path whose first step is "." or ".." starts at the prefab's root; any other at the scene root.
bool FromPrefabRoot(std::string_view p) {
    // The slash matters: "../Door" starts at the prefab's root, while "..Door" is an ordinary name
    // looked up from the scene root.
    return p == "." || p == ".." || p.starts_with("./") || p.starts_with("../");
}

// A path from the scene root, or from the prefab's root when it starts with "./" or "../".
SceneObject* ReadObjectRef(const ReadContext& ctx, const Json& v) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) Expected(ctx, v, "a path to an object, or null");
    // A context without an object index belongs to a data asset, which is shared and has no scene
    // to look in. Null was accepted above, as it needs no lookup.
    if (!ctx.objects) Fail(ctx.file, N(v), "a data asset cannot refer to scene objects");
    const std::string_view p = ReadString(ctx, v);
    const bool relative = FromPrefabRoot(p);
    if (relative && !ctx.file.prefabRoot)
        Fail(ctx.file, N(v), "paths starting with \".\" or \"..\" only mean something inside a prefab file");
    SceneObject* found = ctx.objects->Walk(relative ? ctx.file.prefabRoot : nullptr, p);
    if (!found) Fail(ctx.file, N(v), "no object at path \"" + std::string(p) + "\"");
    return found;
}

// The first match in component order wins. Whether the component is enabled is not asked.
Component* FirstAccepted(const SceneObject& o, bool (*accepts)(Component*)) {
    for (const auto& c : o.Components()) {
        if (accepts(c.get())) return c.get();
    }
    return nullptr;
}

// Null in the JSON gives a null reference, but an object that lacks the wanted component is an
// error.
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

void ReadArgument(const ReadContext& outer, const MethodInfo& m, const std::string& typeName,
                  const Json* given, const Json& binding, BoundArgument& out) {
    // A missing "arg" has no node of its own, so it keeps the outer file, and the error below
    // points at the whole binding instead.
    const Meant meant = given ? Substitute(outer.file, *given) : Meant{&outer.file, nullptr};
    const ReadContext ctx{*meant.file, outer.objects, outer.assets};
    const Json* arg = meant.value;
    if (m.arg == ArgKind::None) {
        // An explicit null is as good as leaving "arg" out, also when it comes from a parameter.
        if (arg && !arg->is_null()) Fail(ctx.file, N(*arg), typeName + "." + m.name + " takes no argument");
        return;
    }
    if (!arg) {
        Fail(outer.file, N(binding),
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
            out.emplace<std::string>(std::string(ReadString(ctx, *arg)));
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

// Reads one event binding, which may itself be a parameter. Its parts are substituted one by one,
// because the target may come from the instance while the method is written in the prefab; each
// error must name the file its own part stands in.
EventBinding ReadBinding(const ReadContext& outer, const Json& written) {
    const Meant meant = Substitute(outer.file, written);
    const ReadContext ctx{*meant.file, outer.objects, outer.assets};
    const Json& b = *meant.value;
    if (!b.is_object()) Expected(ctx, b, "a binding {\"target\", \"component\", \"method\", \"arg\"}");
    const Json* target = nullptr;
    const Json* component = nullptr;
    const Json* method = nullptr;
    const Json* arg = nullptr;
    // The parts are only collected here and checked afterwards, since the method and the argument
    // cannot be judged before the target and component are known.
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
    AsMeant(ctx, *target, [&](const ReadContext& c, const Json& v) {
        out.target = ReadObjectRef(c, v);
        if (!out.target) Fail(c.file, N(v), "a binding needs a target object, not null");
    });
    // `method` is moved to the substituted node together with its file, so later errors pair the
    // node with the file that holds it.
    const Meant methodMeant = Substitute(ctx.file, *method);
    method = methodMeant.value;
    const ReadContext methodCtx{*methodMeant.file, ctx.objects, ctx.assets};
    out.methodName = ReadString(methodCtx, *method);

    if (!component) {
        // Without "component" the binding is for the scene object itself, and SetActive is the one
        // method offered there.
        if (out.methodName != "SetActive") {
            Fail(methodCtx.file, N(*method),
                 "scene objects have no bindable method \"" + out.methodName +
                     "\" (only SetActive); a component's method needs \"component\"");
        }
        if (!arg) Fail(ctx.file, N(b), "SetActive takes true or false; no \"arg\" given");
        out.argument.emplace<bool>(
            AsMeant(ctx, *arg, [](const ReadContext& c, const Json& v) { return ReadBool(c, v); }));
        return MakeBinding(std::move(out));
    }
    const Meant componentMeant = Substitute(ctx.file, *component);
    const ReadContext componentCtx{*componentMeant.file, ctx.objects, ctx.assets};
    const std::string typeName(ReadString(componentCtx, *componentMeant.value));
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type)
        Fail(componentCtx.file, N(*componentMeant.value), "unknown component type \"" + typeName + "\"");
    // As with component references, the first component of the type is bound if the object has
    // several.
    for (const auto& c : out.target->Components()) {
        if (type->isInstance(c.get())) {
            out.component = c.get();
            break;
        }
    }
    if (!out.component) {
        // The target was resolved inside the lambda above, so it is substituted again to get its
        // path for the message. It is a string by now, because null was refused.
        const Meant t = Substitute(ctx.file, *target);
        Fail(*t.file, N(*t.value),
             "object \"" + t.value->get<std::string>() + "\" has no " + typeName + " component");
    }
    const MethodInfo* m = type->FindMethod(out.methodName);
    if (!m) Fail(methodCtx.file, N(*method), typeName + " has no bindable method \"" + out.methodName + "\"");
    out.method = m;
    ReadArgument(ctx, *m, typeName, arg, b, out.argument);
    return MakeBinding(std::move(out));
}

bool NamesObjects(const FieldType& t);

// Records are described once and live for the program, so the answer is kept per record: a fact
// about a C++ type, the same for every engine, so it is process-wide like the type registry.
bool RecordNamesObjects(const RecordInfo& record) {
    static std::unordered_map<const RecordInfo*, bool> known;
    if (const auto it = known.find(&record); it != known.end()) return it->second;
    bool names = false;
    for (const FieldInfo& f : record.fields) names = names || NamesObjects(f.type);
    // Added with a fresh lookup after the loop: nested records insert into the same map meanwhile,
    // which can invalidate iterators found earlier.
    known.emplace(&record, names);
    return names;
}

// Tells ReadComponent which fields may have to wait for objects. An array or record counts if
// anything inside it does: an array of records with one event field waits as a whole. Asset fields
// do not count, since assets cannot refer to scene objects.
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

// Holds a read number (or each part of a vector) to its field's lower limit.
template <class V>
void CheckBound(const ReadContext& ctx, FieldBound bound, const V& value, const Json& v) {
    // Every part must pass by itself: with Positive, [2, 0] fails at the second part. Callers
    // store the value before this check, so after a failure the field holds the refused value.
    if (bound == FieldBound::None) return;
    float parts[3] = {0, 0, 0};
    int n = 1;
    if constexpr (std::is_arithmetic_v<V>) {
        parts[0] = static_cast<float>(value);
    } else {
        n = static_cast<int>(V::length());
        for (int i = 0; i < n; ++i) parts[i] = value[i];
    }
    for (int i = 0; i < n; ++i) {
        const bool ok = bound == FieldBound::Positive ? parts[i] > 0 : parts[i] >= 0;
        if (!ok) Expected(ctx, v, bound == FieldBound::Positive ? "a value above 0" : "a value of 0 or more");
    }
}

// `address` must point at a variable of exactly the type t.kind stands for; the casts below do not
// check it. Nested elements are read with the substituted context, so parameters inside an array
// given by an instance are looked up from the instance's file.
void ReadValue(const ReadContext& outer, const FieldType& t, void* address, const Json& written) {
    const Meant meant = Substitute(outer.file, written);
    const ReadContext ctx{*meant.file, outer.objects, outer.assets};
    const Json& v = *meant.value;
    switch (t.kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(address) = ReadBool(ctx, v);
            break;
        case FieldKind::Int:
            *static_cast<int*>(address) = ReadInt(ctx, v);
            CheckBound(ctx, t.bound, *static_cast<int*>(address), v);
            break;
        case FieldKind::Float:
            *static_cast<float*>(address) = ReadFloat(ctx, v);
            CheckBound(ctx, t.bound, *static_cast<float*>(address), v);
            break;
        case FieldKind::String:
            *static_cast<std::string*>(address) = ReadString(ctx, v);
            break;
        case FieldKind::Vec2:
            *static_cast<Vec2*>(address) = ReadVec2(ctx, v);
            CheckBound(ctx, t.bound, *static_cast<Vec2*>(address), v);
            break;
        case FieldKind::Vec3:
            *static_cast<Vec3*>(address) = ReadVec3(ctx, v);
            CheckBound(ctx, t.bound, *static_cast<Vec3*>(address), v);
            break;
        case FieldKind::Color:
            *static_cast<Color*>(address) = ReadColor(ctx, v);
            break;
        case FieldKind::Enum:
            // The enum's size is not known here, so a setter that knows the type does the writing.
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
            // The field points to a derived type, whose address may differ from that of its
            // Component part, so the pointer goes through a typed setter.
            t.setComponent(address, ReadComponentRef(ctx, v, t.acceptsComponent, t.componentType));
            break;
        case FieldKind::Asset: {
            if (v.is_null()) {
                t.setAsset(address, nullptr, {});
                break;
            }
            const std::string path(ReadString(ctx, v));
            std::shared_ptr<void> data;
            // Every level of nesting adds where the asset was used. If a scene uses a.json, which
            // uses a faulty b.json, the message names the fault, then the place in a.json, then
            // the place in the scene.
            try {
                if (!ctx.assets) Fail(ctx.file, N(v), "an asset read where no asset cache is given");
                data = ctx.assets->LoadRecord(path, *t.assetRecord, t.newAsset);
            } catch (const SceneError& e) {
                throw SceneError(std::string(e.what()) + " (the asset used at " + ctx.file.name + ": " +
                                 PointerOf(ctx.file, N(v)) + ")");
            }
            t.setAsset(address, std::move(data), path);
            break;
        }
        case FieldKind::AssetPath:
            // Only the path is stored; the asset is not loaded, nor is it checked that it exists.
            static_cast<AssetPath*>(address)->path =
                v.is_null() ? std::string() : std::string(ReadString(ctx, v));
            break;
        case FieldKind::Array: {
            if (!v.is_array()) Expected(ctx, v, "an array");
            // Authored arrays replace the whole list: elements start from their defaults.
            t.resize(address, 0);
            // The full size is set before the first element address is taken, because growing the
            // list later could move its elements.
            t.resize(address, v.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                ReadValue(ctx, *t.element, t.elementAt(address, i), v[i]);
            break;
        }
        case FieldKind::Record:
            // Fields the JSON leaves out keep the value they have; nothing is reset first, unlike
            // in arrays.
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
    // Goes through the JSON's keys, not the record's fields, so a misspelt key is noticed. The
    // library hands keys out sorted by name, not as written, so no field may count on another
    // being read before it.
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
    // Expects a value already substituted. Arrays, records and events with references inside
    // always wait, even if all their objects exist.
    if (t.kind != FieldKind::Object && t.kind != FieldKind::Transform && t.kind != FieldKind::Component)
        return false;
    if (!v.is_string()) {
        ReadValue(ctx, t, address, v);  // null, or a fault reported at once
        return true;
    }
    const std::string_view p = Unescaped(v.get_ref<const std::string&>());
    const bool relative = FromPrefabRoot(p);
    if (relative && !ctx.file.prefabRoot) return false;
    SceneObject* found = ctx.objects->Walk(relative ? ctx.file.prefabRoot : nullptr, p);
    // Not an error yet, as the object may still be built; ReadDeferred reports it if it is still
    // missing then.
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

// Returns the name without "$" if the whole text is a parameter use, otherwise an empty view.
// "$label" gives "label"; "$5", "$a-b" and "cost $x" give nothing and remain ordinary text.
std::string_view ParameterUsed(std::string_view text) {
    if (text.size() < 2 || text[0] != '$') return {};
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(text[1])) return {};
    for (const char c : text.substr(2)) {
        if (!letter(c) && !(c >= '0' && c <= '9')) return {};
    }
    return text.substr(1);
}

// "$$" at the start writes a literal dollar: "$$label" is no parameter, as its second character is
// not a letter, and reads as "$label". Only one sign is taken off.
std::string_view Unescaped(std::string_view text) {
    return text.starts_with("$$") ? text.substr(1) : text;
}

// The overloads taking a JsonNode substitute parameters first; those taking Json expect that to be
// done already.
bool ReadBool(const ReadContext& ctx, const JsonNode* value) {
    return AsMeant(ctx, J(value), [](const ReadContext& c, const Json& v) { return ReadBool(c, v); });
}
int ReadInt(const ReadContext& ctx, const JsonNode* value) {
    return AsMeant(ctx, J(value), [](const ReadContext& c, const Json& v) { return ReadInt(c, v); });
}
std::string_view ReadString(const ReadContext& ctx, const JsonNode* value) {
    return AsMeant(ctx, J(value), [](const ReadContext& c, const Json& v) { return ReadString(c, v); });
}
Vec3 ReadVec3(const ReadContext& ctx, const JsonNode* value) {
    return AsMeant(ctx, J(value), [](const ReadContext& c, const Json& v) { return ReadVec3(c, v); });
}
// For callers that need the node itself. It must be read with the file put in `from`, which may
// differ from the one passed in.
const JsonNode* Meaning(const SourceFile& file, const JsonNode* value, const SourceFile** from) {
    const Meant m = Substitute(file, J(value));
    *from = m.file;
    return N(*m.value);
}

// Fills one component from its JSON object. Plain fields are set at once; references that cannot
// be resolved yet are added to `later`, and the caller has to pass those to ReadDeferred.
void ReadComponent(const ReadContext& ctx, const TypeInfo& type, Component& component, const JsonNode* fields,
                   bool listEntry, std::vector<DeferredField>& later) {
    const Json& object = J(fields);
    if (!object.is_object()) Expected(ctx, object, "an object of fields");
    void* self = type.self(&component);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string_view key = it.key();
        // In a list entry "type" says which component it is. Elsewhere the key is looked up as an
        // ordinary field.
        if (listEntry && key == "type") continue;
        // Taken before the field lookup, so a described field called "enabled" would never be
        // reached.
        if (key == "enabled") {
            component.SetEnabled(ReadBool(ctx, N(it.value())));
            continue;
        }
        const FieldInfo* f = type.FindField(key);
        if (!f) UnknownField(ctx, it.value(), it.key(), type.name);
        void* address = f->Address(self);
        // Comparing m.value with the written node tells whether a parameter was involved. A null
        // written in place is the same node, so it goes on and clears a reference instead of being
        // skipped.
        const Meant m = Substitute(ctx.file, it.value());
        // A parameter given as null (by the instance or as the prefab's default) leaves the field
        // as the component has it, as if the prefab had not written it: a label the game fills in
        // and a label written once use the same prefab.
        if (m.value != &it.value() && m.value->is_null()) continue;
        // ReadValue substitutes for itself, so it gets the value as written with the original
        // context, whereas ReadEarly below needs the result.
        if (!NamesObjects(f->type)) {
            ReadValue(ctx, f->type, address, it.value());
            continue;
        }
        if (!ReadEarly(ReadContext{*m.file, ctx.objects, ctx.assets}, f->type, address, *m.value))
            later.push_back({m.file, &f->type, address, N(*m.value)});
    }
}

// To be run when all objects and components are built, since a path that leads nowhere is now an
// error. The entry holds bare pointers to the file, type, field and JSON node, so none of them may
// move or go away in the meantime.
void ReadDeferred(const DeferredField& field, const ObjectIndex& objects, AssetCache& assets) {
    ReadValue(ReadContext{*field.file, &objects, &assets}, *field.type, field.address, J(field.value));
}

// Reads a whole asset file into `into`, which must be an object of the record's type. The document
// ends with this call, so values must be copied out of it, as ReadValue does with strings.
void ReadDataAsset(AssetCache& assets, const std::filesystem::path& fullPath, const std::string& name,
                   const RecordInfo& record, void* into) {
    const JsonDocument doc = JsonDocument::ReadFile(fullPath, name);
    SourceFile file;
    file.name = name;
    file.root = doc.Root();
    // The null object index is what makes object references and event bindings fail inside an
    // asset; the cache is passed on so that assets can use other assets.
    const ReadContext ctx{file, nullptr, &assets};
    const Json& root = J(doc.Root());
    if (!root.is_object()) Expected(ctx, root, "an object of fields");
    ReadRecordFields(ctx, record, into, root);
}

}  // namespace platform::scene_io
