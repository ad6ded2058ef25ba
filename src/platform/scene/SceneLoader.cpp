/*
 * Turns scene and prefab JSON into trees of SceneObjects, and reads the build list. A load runs in
 * three passes over one Builder: objects and components are made depth first and indexed by parent
 * and name, then the fields put off in later_ are read, then the authored checks run. A prefab
 * instance is replaced by the prefab's root, with the instance's own settings laid over it. The
 * Builder's lists hold raw pointers into the JSON trees and SourceFiles, so those must outlive all
 * three passes. Faults leave as SceneError.
 */
#include "scene/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>

#include "core/Engine.h"
#include "reflect/Reflection.h"
#include "scene/AssetCache.h"
#include "scene/FieldReader.h"
#include "scene/JsonDocument.h"
#include "scene/ObjectIndex.h"

namespace platform {
namespace {

// `before` followed by the name in quotes, built in one string (messages are made in loops).
std::string Quoted(std::string before, const std::string& name) {
    before += '"';
    before += name;
    before += '"';
    return before;
}
using Json = nlohmann::json;
using scene_io::DeferredField;
using scene_io::Fail;
using scene_io::JsonDocument;
using scene_io::JsonNode;
using scene_io::ObjectIndex;
using scene_io::ReadContext;
using scene_io::SourceFile;

// Undoes N. It is valid only for a pointer that came from an nlohmann value, and it dereferences
// at once, so null must be ruled out by the caller.
const Json& J(const JsonNode* n) {
    return *reinterpret_cast<const Json*>(n);
}
const JsonNode* N(const Json& j) {
    return reinterpret_cast<const JsonNode*>(&j);
}

// One spelling per prefab, so the cache key and the cycle test agree: "prefabs/./ui/../Door.json"
// becomes "prefabs/Door.json". The work is on the text alone; the disk is not asked.
std::string Normal(std::string_view path) {
    return std::filesystem::path(path).lexically_normal().generic_string();
}

// Objects and arrays are only named, which keeps a message short however large the value; a string
// is shown with its JSON quotes.
std::string Shown(const Json& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return "an array";
    return v.dump();
}

// What a prefab instance sets on the root it brings in. Layers chain from the innermost instance
// (a prefab whose root is itself an instance) out to the scene's, and apply in that order.
struct InstanceLayer {
    const Json* object;
    const SourceFile* file;
    // Null on the outermost instance. The chain lives on the stack of the nested BuildInstance
    // calls, so nothing may keep a pointer to a layer after BuildObject returns.
    const InstanceLayer* outer;
    SourceFile* inside;  // the prefab file whose root this is, for "./" paths
};

struct Prefab {
    // Owns the tree that root and defaults point into, so both stay valid for as long as this
    // Prefab does.
    std::shared_ptr<const JsonDocument> doc;
    std::string name;
    const Json* root = nullptr;
    const Json* defaults = nullptr;  // the file's "params": defaults by name
    std::vector<std::string> uses;   // every parameter the file uses, sorted
};

// Every parameter `j` uses, in any string value (keys are never parameters).
void CollectUses(const Json& j, std::vector<std::string>& out) {
    // Repeats are kept here, so hp, speed, hp gives three entries; LoadPrefab sorts and thins them
    // to hp, speed.
    if (j.is_string()) {
        const std::string_view name = scene_io::ParameterUsed(j.get_ref<const std::string&>());
        if (!name.empty()) out.emplace_back(name);
    } else if (j.is_structured()) {
        for (const Json& e : j) CollectUses(e, out);
    }
}

// The keys of one object in the file, found in one pass over it.
struct ObjectKeys {
    // Null means the key was not written. A key written with the JSON value null still gives a
    // non-null pointer here, and is left to the reader of that key.
    const Json* name = nullptr;
    const Json* active = nullptr;
    const Json* tag = nullptr;
    const Json* layer = nullptr;
    const Json* transform = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    const Json* prefab = nullptr;
    const Json* overrides = nullptr;
    const Json* params = nullptr;
};

// Refuses an unknown key at once, so a misspelt "componets" is an error and not a silently missing
// part. BuildObject calls it again on each instance layer, whose name, tag and other settings go
// through the same table.
ObjectKeys Scan(const Json& j, const SourceFile& file) {
    ObjectKeys k;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string_view key = it.key();
        const Json* v = &it.value();
        if (key == "name") {
            k.name = v;
        } else if (key == "active") {
            k.active = v;
        } else if (key == "tag") {
            k.tag = v;
        } else if (key == "layer") {
            k.layer = v;
        } else if (key == "transform") {
            k.transform = v;
        } else if (key == "components") {
            k.components = v;
        } else if (key == "children") {
            k.children = v;
        } else if (key == "prefab") {
            k.prefab = v;
        } else if (key == "overrides") {
            k.overrides = v;
        } else if (key == "params") {
            k.params = v;
        } else {
            Fail(file, N(*v), "unknown key \"" + it.key() + "\" on a scene object");
        }
    }
    // An object is either an instance or written out in full. An instance changes its contents
    // through "overrides" and "params", which in turn mean nothing without "prefab".
    if (k.prefab) {
        for (const Json* part : {k.components, k.children}) {
            if (part) Fail(file, N(*part), "a prefab instance cannot add components or children");
        }
    } else {
        for (const Json* part : {k.overrides, k.params}) {
            if (part)
                Fail(file, N(*part),
                     "\"overrides\" and \"params\" belong to a prefab instance (an object with \"prefab\")");
        }
    }
    return k;
}

// The state of one load, used once: Build and BuildPrefab move the result out of roots_ at the
// end. Objects, components and SourceFiles are referred to by address from later_ and checks_
// until then, so none of them may move or be destroyed in between.
class Builder {
  public:
    explicit Builder(Engine& engine) : engine_(engine) {}
    std::vector<std::unique_ptr<SceneObject>> Build(const SourceFile& scene);
    std::unique_ptr<SceneObject> BuildPrefab(const SourceFile& user,
                                             const std::vector<std::unique_ptr<SceneObject>>& scene);

  private:
    SceneObject& BuildObject(const Json& j, SceneObject* parent, const SourceFile& file,
                             const InstanceLayer* outer);
    SceneObject& BuildInstance(const Json& j, const ObjectKeys& keys, SceneObject* parent,
                               const SourceFile& file, const InstanceLayer* outer);
    void ApplySettings(SceneObject& o, const ObjectKeys& k, const SourceFile& file);
    static void ReadTransform(Transform& t, const Json& j, const SourceFile& file);
    void AddComponents(SceneObject& o, const Json& list, const SourceFile& file);
    void ApplyOverrides(SceneObject& root, const Json& overrides, const SourceFile& file,
                        const std::string& prefab);
    static void CheckParams(const Json& params, const Prefab& prefab, const SourceFile& file);
    const Prefab& LoadPrefab(const Json& pathValue, const Json& instance, const SourceFile& file);
    SceneObject& Attach(std::unique_ptr<SceneObject> owned, SceneObject* parent);
    // For component fields, which may name objects and assets. Plain settings use a context
    // without the index, as they are read before the object itself is indexed.
    ReadContext Context(const SourceFile& file) const {
        return ReadContext{file, &index_, &engine_.assets()};
    }

    Engine& engine_;
    // Owns the roots until they are handed over. Growth moves the pointers and not the objects, so
    // a SceneObject& taken earlier stays good.
    std::vector<std::unique_ptr<SceneObject>> roots_;
    ObjectIndex index_;
    // Worked through in the order it was filled, so when two entries write the same field the
    // later one has the last word.
    std::vector<DeferredField> later_;
    // Components whose type checks itself once the load has resolved every reference.
    struct PendingCheck {
        const Component* component;
        const TypeInfo* type;
        const SourceFile* file;
        const JsonNode* at;
    };
    std::vector<PendingCheck> checks_;
    void RunChecks() const;
    std::deque<SourceFile> prefabFiles_;  // one per instance; deferred fields point at them
    // The fields a file leaves to their type's default path: the path as a document of its own,
    // read from the component's object.
    std::deque<Json> defaultPaths_;
    // One per entry of defaultPaths_. Both are deques because appending to a deque leaves the
    // addresses of earlier elements unchanged, and later_ points at them.
    std::deque<SourceFile> defaultFiles_;
    void BuildChild(const Json& child, SceneObject& parent, const SourceFile& file);
    void ReadDefaultPaths(SceneObject& o, const TypeInfo& type, Component& added, const Json& written,
                          const SourceFile& file);
    // Keyed by the normalised path. BuildInstance holds a Prefab& while nested instances add
    // entries, which works because each Prefab sits in its own allocation.
    std::unordered_map<std::string, std::unique_ptr<Prefab>> prefabs_;
};

std::vector<std::unique_ptr<SceneObject>> Builder::Build(const SourceFile& scene) {
    const Json& top = J(scene.root);
    if (!top.is_object()) Fail(scene, N(top), "expected {\"objects\": [...]}, got " + Shown(top));
    const Json* objects = nullptr;
    for (auto it = top.begin(); it != top.end(); ++it) {
        if (it.key() != "objects")
            Fail(scene, N(it.value()), "unknown key \"" + it.key() + "\" (a scene has \"objects\")");
        objects = &it.value();
    }
    if (!objects) Fail(scene, N(top), "a scene needs \"objects\"");
    if (!objects->is_array())
        Fail(scene, N(*objects), "expected an array of objects, got " + Shown(*objects));

    roots_.reserve(objects->size());
    // A guess of four objects for each root, such as 400 for 100 roots. It only saves regrowth and
    // sets no limit.
    index_.Reserve(objects->size() * 4);
    later_.reserve(objects->size() * 4);
    for (const Json& j : *objects) BuildObject(j, nullptr, scene, nullptr);
    // Only now does every object of the load exist and have its final name, so a field can refer
    // to an object written further down the file or inside a later prefab.
    for (const DeferredField& d : later_) scene_io::ReadDeferred(d, index_, engine_.assets());
    RunChecks();
    return std::move(roots_);
}

// Builds one instance to join objects that already exist. The caller's document must be an object
// with "prefab", and its settings form the only layer. The scene's objects are indexed so that
// references can reach them, but they stay owned by the caller.
std::unique_ptr<SceneObject> Builder::BuildPrefab(const SourceFile& user,
                                                  const std::vector<std::unique_ptr<SceneObject>>& scene) {
    // The scene's objects first: a name the prefab also uses keeps meaning the scene's object.
    const auto indexTree = [this](const SceneObject& o, const auto& self) -> void {
        index_.Add(const_cast<SceneObject&>(o));
        for (std::size_t i = 0; i < o.ChildCount(); ++i) self(o.Child(i), self);
    };
    for (const auto& root : scene) indexTree(*root, indexTree);

    const Json& instance = J(user.root);
    const Prefab& prefab = LoadPrefab(instance.at("prefab"), instance, user);
    SourceFile& inside = prefabFiles_.emplace_back();
    inside.name = prefab.name;
    inside.root = prefab.doc->Root();
    inside.defaults = prefab.defaults ? N(*prefab.defaults) : nullptr;
    // The instance has no parent object and no instance around it, so the chain starts here with a
    // null outer.
    const InstanceLayer layer{&instance, &user, nullptr, &inside};
    BuildObject(*prefab.root, nullptr, inside, &layer);
    for (const DeferredField& d : later_) scene_io::ReadDeferred(d, index_, engine_.assets());
    RunChecks();
    // roots_ holds just the new root: the scene's own roots went into the index and not into this
    // list.
    return std::move(roots_.front());
}

// Runs after the deferred fields, so a check sees the component as it will be used. A plain
// runtime_error gets the component's file and JSON location added, which the check itself does not
// know.
void Builder::RunChecks() const {
    for (const PendingCheck& c : checks_) {
        try {
            // checkAuthored is not null here, as AddComponents queues only types that have one.
            c.type->checkAuthored(*c.component);
        } catch (const SceneError&) {
            // SceneError is itself a runtime_error, so it has to be caught first; otherwise a
            // message that already has its location would be given a second one.
            throw;
        } catch (const std::runtime_error& e) {
            Fail(*c.file, c.at, c.type->name + ": " + e.what());
        }
    }
}

// Takes ownership before indexing, because the index files an object under its current parent. The
// name must be final too: the index keeps a view of it, and a rename afterwards would leave the
// entry under the old name.
SceneObject& Builder::Attach(std::unique_ptr<SceneObject> owned, SceneObject* parent) {
    SceneObject& o = parent ? parent->AddChild(std::move(owned)) : *roots_.emplace_back(std::move(owned));
    index_.Add(o);
    return o;
}

SceneObject& Builder::BuildObject(const Json& j, SceneObject* parent, const SourceFile& file,
                                  const InstanceLayer* outer) {
    if (!j.is_object()) Fail(file, N(j), "expected a scene object {...}, got " + Shown(j));
    const ObjectKeys keys = Scan(j, file);
    // The layers are handed on untouched. When a prefab's root is itself an instance, they travel
    // down through BuildInstance until a root written out in full is reached, and only there is an
    // object made.
    if (keys.prefab) return BuildInstance(j, keys, parent, file, outer);

    auto owned = std::make_unique<SceneObject>();
    SceneObject& o = *owned;
    ApplySettings(o, keys, file);
    // Later writes win, so the outermost instance decides. If the prefab's root is named "Enemy",
    // an instance in another prefab says "Guard" and the scene says "Boss", the object ends as
    // "Boss"; a tag set only by the prefab survives.
    for (const InstanceLayer* l = outer; l; l = l->outer)
        ApplySettings(o, Scan(*l->object, *l->file), *l->file);
    // Indexed under its final name and parent, once the instances have had their say.
    Attach(std::move(owned), parent);
    // Each prefab file along the chain shares this one object as its root. It is set before any
    // component is read, as the fields of those components may hold "./" paths.
    for (const InstanceLayer* l = outer; l; l = l->outer) l->inside->prefabRoot = &o;

    if (keys.components) AddComponents(o, *keys.components, file);
    if (keys.children) {
        const Json& children = *keys.children;
        if (!children.is_array())
            Fail(file, N(children), "expected an array of objects, got " + Shown(children));
        for (const Json& child : children) BuildChild(child, o, file);
    }
    return o;
}

// A child is usually an object, but a string may stand for one, for several or for none, depending
// on what the instance gave. The value is built with the SourceFile it was written in, so its
// messages and its own parameters belong to that file.
void Builder::BuildChild(const Json& child, SceneObject& parent, const SourceFile& file) {
    if (!child.is_string()) {
        BuildObject(child, &parent, file, nullptr);
        return;
    }
    // A parameter: the object, or the objects, the instance gives, built where it wrote them.
    const SourceFile* from = nullptr;
    const Json& given = J(scene_io::Meaning(file, N(child), &from));
    // Getting the same node back means the string was not a parameter, and a plain string cannot
    // be a child.
    if (&given == &child) Fail(file, N(child), "expected a scene object {...}, got " + Shown(child));
    // A parameter given as null adds no child, which lets a prefab offer an optional slot.
    if (given.is_null()) return;
    if (given.is_array()) {
        // Elements go through BuildChild again and not straight to BuildObject, so an array may
        // itself contain strings that are parameters of the file that wrote it.
        for (const Json& each : given) BuildChild(each, parent, *from);
    } else if (given.is_object()) {
        BuildObject(given, &parent, *from, nullptr);
    } else {
        Fail(*from, N(given), "expected a scene object or an array of them, got " + Shown(given));
    }
}

// Touches only what was written. That lets the same method serve the object's own keys and then
// each layer over it, with a key that is left out keeping the value from below.
void Builder::ApplySettings(SceneObject& o, const ObjectKeys& k, const SourceFile& file) {
    const ReadContext ctx{file, nullptr};
    if (k.name) o.name = scene_io::ReadString(ctx, N(*k.name));
    if (k.active) o.SetActive(scene_io::ReadBool(ctx, N(*k.active)));
    if (k.tag) o.tag = scene_io::ReadString(ctx, N(*k.tag));
    // A layer is a number or a name ("Player").
    if (k.layer && k.layer->is_string()) {
        // Any negative result is refused, so o.layer is not set from a failed look-up.
        const int layer = engine_.layers().NameToLayer(k.layer->get<std::string>());
        if (layer < 0) Fail(file, N(*k.layer), "no free layer for " + k.layer->get<std::string>());
        o.layer = layer;
    } else if (k.layer) {
        o.layer = scene_io::ReadInt(ctx, N(*k.layer));
    }
    if (k.transform) {
        // The whole transform may be a parameter. It is then read against the file that supplied
        // it, so a fault is reported where the author wrote the value.
        const SourceFile* from = nullptr;
        const Json& meant = J(scene_io::Meaning(file, N(*k.transform), &from));
        ReadTransform(o.transform(), meant, *from);
    }
}

// Each part is independent: an instance that writes only "position" keeps the rotation and scale
// of the prefab. Rotation is written as three Euler angles and stored as a quaternion.
void Builder::ReadTransform(Transform& t, const Json& j, const SourceFile& file) {
    if (!j.is_object()) Fail(file, N(j), "expected {\"position\", \"rotation\", \"scale\"}, got " + Shown(j));
    const ReadContext ctx{file, nullptr};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string_view key = it.key();
        if (key == "position") {
            t.localPosition = scene_io::ReadVec3(ctx, N(it.value()));
        } else if (key == "rotation") {
            t.localRotation = QuatFromEuler(scene_io::ReadVec3(ctx, N(it.value())));
        } else if (key == "scale") {
            t.localScale = scene_io::ReadVec3(ctx, N(it.value()));
        } else {
            Fail(file, N(it.value()),
                 "unknown key \"" + it.key() + "\" in a transform (position, rotation, scale)");
        }
    }
}

// Adds the components in the order of the list. Each is attached to its object before its fields
// are read, and fields that cannot be read yet go to later_.
void Builder::AddComponents(SceneObject& o, const Json& list, const SourceFile& file) {
    if (!list.is_array()) Fail(file, N(list), "expected an array of components, got " + Shown(list));
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const Json& c : list) {
        if (!c.is_object()) Fail(file, N(c), "expected a component {\"type\": ...}, got " + Shown(c));
        const auto t = c.find("type");
        if (t == c.end()) Fail(file, N(c), "a component needs a \"type\"");
        if (!t->is_string()) Fail(file, N(*t), "expected a component type name, got " + Shown(*t));
        const TypeInfo* type = registry.Find(t->get_ref<const std::string&>());
        if (!type) Fail(file, N(*t), "unknown component type \"" + t->get<std::string>() + "\"");
        Component& added = o.AddComponent(type->create(), type->hooks);
        scene_io::ReadComponent(Context(file), *type, added, N(c), true, later_);
        ReadDefaultPaths(o, *type, added, c, file);
        // Stores the address of the file, not a copy. That holds because a SourceFile is either
        // the scene's, kept by the caller, or an element of prefabFiles_.
        if (type->checkAuthored) checks_.push_back({&added, type, &file, N(c)});
    }
}

// A field with a default path that the author left out is treated as if the path had been written.
// The path gets a small document of its own, so ReadDeferred can handle it like any other field
// and a fault can still be located.
void Builder::ReadDefaultPaths(SceneObject& o, const TypeInfo& type, Component& added, const Json& written,
                               const SourceFile& file) {
    for (const FieldInfo& f : type.fields) {
        if (f.defaultPath.empty() || written.contains(f.name)) continue;
        // The key is worded for the reader of a message, since it shows up in the JSON pointer: a
        // field "label" appears as "label (left out: its default)".
        const Json& doc =
            defaultPaths_.emplace_back(Json{{f.name + " (left out: its default)", f.defaultPath}});
        SourceFile& from = defaultFiles_.emplace_back();
        // Combines the real file and the component's location, such as "scenes/menu.json:
        // /objects/2/components/0", because the made-up document would say nothing about where the
        // component is.
        from.name = file.name + ": " + scene_io::PointerOf(file, N(written));
        from.root = N(doc);
        from.usedBy = file.usedBy;
        from.usedAt = file.usedAt;
        // A "./" default starts from the object that holds the component, even inside a prefab,
        // where a written "./" path starts from the instance's root.
        from.prefabRoot = &o;
        later_.push_back({&from, &f.type, f.Address(type.self(&added)), N(doc.begin().value())});
    }
}

// Sets up the prefab file as seen from this one use, builds its root with a new innermost layer,
// then applies the overrides. Two instances of one prefab share the parsed document but have
// separate SourceFiles, since parameters, root and place of use differ.
SceneObject& Builder::BuildInstance(const Json& j, const ObjectKeys& keys, SceneObject* parent,
                                    const SourceFile& file, const InstanceLayer* outer) {
    const Prefab& prefab = LoadPrefab(*keys.prefab, j, file);
    if (keys.params) CheckParams(*keys.params, prefab, file);
    SourceFile& inside = prefabFiles_.emplace_back();
    inside.name = prefab.name;
    inside.root = prefab.doc->Root();
    inside.usedBy = &file;
    inside.usedAt = N(j);
    inside.params = keys.params ? N(*keys.params) : nullptr;
    inside.defaults = prefab.defaults ? N(*prefab.defaults) : nullptr;
    const InstanceLayer layer{&j, &file, outer, &inside};
    SceneObject& root = BuildObject(*prefab.root, parent, inside, &layer);
    // Comes after the whole subtree is built, so a path can reach any object in it. Nested
    // instances have finished by then, so the overrides of an outer instance are applied after
    // those of the inner ones.
    if (keys.overrides) ApplyOverrides(root, *keys.overrides, file, prefab.name);
    return root;
}

// Catches a misspelt parameter, which would otherwise have no effect. A name passes if the
// prefab's root uses it or the prefab declares a default for it; the message lists the names in
// use, such as "uses hp, speed".
void Builder::CheckParams(const Json& params, const Prefab& prefab, const SourceFile& file) {
    if (!params.is_object())
        Fail(file, N(params), "expected {\"name\": value, ...} of parameters, got " + Shown(params));
    for (auto it = params.begin(); it != params.end(); ++it) {
        const std::string& name = it.key();
        // Relies on uses being sorted, which LoadPrefab sees to.
        if (std::binary_search(prefab.uses.begin(), prefab.uses.end(), name)) continue;
        if (prefab.defaults && prefab.defaults->contains(name)) continue;
        std::string known;
        for (const std::string& u : prefab.uses) known += (known.empty() ? "" : ", ") + u;
        Fail(file, N(it.value()),
             "unknown parameter \"" + name + "\": " + prefab.name +
                 (known.empty() ? " takes no parameters" : " uses " + known));
    }
}

// Returns the checked outline of a prefab, parsing it on first use in this load. The chain of
// files is examined before the cache is asked: in a cycle the prefab is already in the cache, so
// the other order would recurse without end.
const Prefab& Builder::LoadPrefab(const Json& pathValue, const Json& instance, const SourceFile& file) {
    if (!pathValue.is_string()) Fail(file, N(pathValue), "expected a prefab path, got " + Shown(pathValue));
    std::string key = Normal(pathValue.get_ref<const std::string&>());

    // A prefab may not bring itself in, however many files lie between. Instances nest no deeper
    // than a file's values do: a longer chain is a runaway, refused before it costs a walk per link.
    std::vector<std::string> chain;
    bool cycle = false;
    for (const SourceFile* f = &file; f; f = f->usedBy) {
        chain.push_back(Normal(f->name));
        // Does not stop at a match, so the message can show the full route. With a scene using A,
        // A using B and B using A again, the chain is B, A, scene and the text reads "scene -> A
        // -> B -> A".
        cycle |= chain.back() == key;
        // The chain counts the current file, so 64 files pass and the 65th is refused.
        if (chain.size() > static_cast<std::size_t>(JsonDocument::kMaxDepth)) {
            const SourceFile* outermost = f;
            while (outermost->usedBy) outermost = outermost->usedBy;
            Fail(file, N(pathValue),
                 "prefab instances nest deeper than " + std::to_string(JsonDocument::kMaxDepth) + " files (" +
                     Normal(outermost->name) + " -> ... -> " + key + ")");
        }
    }
    if (cycle) {
        std::string text;
        // Reverse iterators rather than a reversed view: clang rejects that view over libstdc++ 12.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) text += *it + " -> ";
        Fail(file, N(pathValue), "prefab cycle: " + text + key);
    }

    if (const auto it = prefabs_.find(key); it != prefabs_.end()) return *it->second;
    SourceFile where;  // for faults in the prefab's outline, before any instance of it exists
    where.name = key;
    where.usedBy = &file;
    where.usedAt = N(instance);
    auto prefab = std::make_unique<Prefab>(
        Prefab{[&] {
                   try {
                       AssetCache& assets = engine_.assets();
                       return assets.Document(assets.ContentRoot() / key, key);
                   } catch (const SceneError& e) {
                       // The original message speaks only of the prefab file. The place that asked
                       // for it is added, as a wrong path is usually mended there.
                       throw SceneError(std::string(e.what()) + " (the prefab used at " + file.name + ": " +
                                        scene_io::PointerOf(file, N(pathValue)) + ")");
                   }
               }(),
               key,
               nullptr,
               nullptr,
               {}});
    where.root = prefab->doc->Root();
    const Json& top = J(prefab->doc->Root());
    if (!top.is_object()) Fail(where, N(top), "expected {\"objects\": [one root]}, got " + Shown(top));
    for (auto it = top.begin(); it != top.end(); ++it) {
        if (it.key() == "params") {
            const Json& defaults = it.value();
            if (!defaults.is_object())
                Fail(where, N(defaults),
                     "expected {\"name\": default, ...} of parameters, got " + Shown(defaults));
            // Looks through nested values too. With no parameters inside defaults, one default
            // cannot depend on another, and no order of evaluation is needed.
            for (const Json& d : defaults) {
                std::vector<std::string> inDefault;
                CollectUses(d, inDefault);
                if (!inDefault.empty())
                    Fail(where, N(d),
                         "a parameter's default cannot use a parameter (\"$" + inDefault[0] + "\")");
            }
            prefab->defaults = &defaults;
            continue;
        }
        if (it.key() != "objects")
            Fail(where, N(it.value()),
                 "unknown key \"" + it.key() + "\" (a prefab has \"objects\" and may have \"params\")");
        const Json& objects = it.value();
        if (!objects.is_array() || objects.size() != 1) {
            Fail(where, N(objects), "a prefab holds exactly one root object in \"objects\"");
        }
        // The loop takes the keys in any order, so "params" may stand before or after "objects".
        prefab->root = &objects[0];
    }
    if (!prefab->root) Fail(where, N(top), "a prefab needs \"objects\" with its one root object");
    // Takes in strings under a nested instance's "params" as well, so a parameter that is merely
    // handed on counts as used.
    CollectUses(*prefab->root, prefab->uses);
    // Sorted first because std::unique drops only neighbouring repeats; CheckParams needs the
    // order as well.
    std::sort(prefab->uses.begin(), prefab->uses.end());
    prefab->uses.erase(std::unique(prefab->uses.begin(), prefab->uses.end()), prefab->uses.end());
    // Stored only after every check has passed, so a faulty prefab never enters the cache.
    return *prefabs_.emplace(std::move(key), std::move(prefab)).first->second;
}

// Each key is a path from the instance's root, and its entry may switch the object on or off and
// rewrite fields of components it already has. It adds no objects or components; naming a missing
// one is an error.
void Builder::ApplyOverrides(SceneObject& root, const Json& overrides, const SourceFile& file,
                             const std::string& prefab) {
    if (!overrides.is_object()) {
        Fail(file, N(overrides),
             "expected an object of overrides by path inside the prefab, got " + Shown(overrides));
    }
    const ReadContext ctx{file, nullptr};
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& path = it.key();
        const Json& entry = it.value();
        SceneObject* target = index_.Walk(&root, path);
        // Overrides reach only into the instance: ".." may not climb out of it.
        const SceneObject* up = target;
        while (up && up != &root) up = up->Parent();
        if (!target || !up || path.empty())
            Fail(file, N(entry), Quoted("the prefab " + prefab + " has no object ", path));
        if (!entry.is_object())
            Fail(file, N(entry), "expected {\"active\", \"components\"}, got " + Shown(entry));
        for (auto e = entry.begin(); e != entry.end(); ++e) {
            const Json& v = e.value();
            const std::string_view key = e.key();
            if (key == "active") {
                target->SetActive(scene_io::ReadBool(ctx, N(v)));
            } else if (key == "components") {
                if (!v.is_object()) Fail(file, N(v), "expected {TypeName: {fields}}, got " + Shown(v));
                for (auto c = v.begin(); c != v.end(); ++c) {
                    const TypeInfo* type = registry.Find(c.key());
                    if (!type) Fail(file, N(c.value()), "unknown component type \"" + c.key() + "\"");
                    Component* found = nullptr;
                    for (const auto& comp : target->Components()) {
                        // The first match in the object's order is taken, so with two components
                        // of the same type only the first can be overridden.
                        if (type->isInstance(comp.get())) {
                            found = comp.get();
                            break;
                        }
                    }
                    if (!found)
                        Fail(file, N(c.value()),
                             Quoted("", path) + " in " + prefab + " has no " + c.key() + " component");
                    // Writes over the values the prefab gave. Fields put off here join the end of
                    // later_, behind those queued when the component was first read.
                    scene_io::ReadComponent(Context(file), *type, *found, N(c.value()), false, later_);
                }
            } else {
                Fail(file, N(v), "unknown key \"" + e.key() + "\" in an override (active, components)");
            }
        }
    }
}

std::vector<std::unique_ptr<SceneObject>> Build(Engine& engine, const JsonDocument& doc,
                                                const std::string& name) {
    SourceFile scene;
    scene.name = name;
    scene.root = doc.Root();
    // The Builder is a temporary that ends with this statement, so its pointers to scene do not
    // outlive it.
    return Builder(engine).Build(scene);
}

}  // namespace

std::vector<std::unique_ptr<SceneObject>> SceneLoader::LoadFile(Engine& engine, const std::string& path) {
    AssetCache& assets = engine.assets();
    // Held until the build is done, so the tree stays alive whatever the cache does with its own
    // copy.
    const std::shared_ptr<const JsonDocument> doc = assets.Document(assets.ContentRoot() / path, path);
    return Build(engine, *doc, path);
}

std::vector<std::unique_ptr<SceneObject>> SceneLoader::LoadString(Engine& engine, std::string_view json,
                                                                  const std::string& nameForMessages) {
    const JsonDocument doc = JsonDocument::Parse(json, nameForMessages);
    return Build(engine, doc, nameForMessages);
}

std::unique_ptr<SceneObject> SceneLoader::LoadPrefab(Engine& engine, const std::string& path,
                                                     const std::vector<std::unique_ptr<SceneObject>>& scene,
                                                     const std::string& usedBy) {
    // Writes the request as a one-key scene object, so BuildPrefab can treat it like any instance.
    // Going through dump escapes quotes and backslashes in the path, and parsing gives faults a
    // real location under usedBy.
    const JsonDocument doc = JsonDocument::Parse(Json{{"prefab", path}}.dump(), usedBy);
    SourceFile user;
    user.name = usedBy;
    user.root = doc.Root();
    return Builder(engine).BuildPrefab(user, scene);
}

// Returns the scene paths in the order written, which is the order callers see. The file is read
// directly and not through the asset cache.
std::vector<std::string> SceneLoader::ReadBuildList(Engine& engine, const std::string& path) {
    const JsonDocument doc = JsonDocument::ReadFile(engine.assets().ContentRoot() / path, path);
    SourceFile file;
    file.name = path;
    file.root = doc.Root();
    const ReadContext ctx{file, nullptr};
    const Json& top = J(doc.Root());
    if (!top.is_object()) Fail(file, N(top), "expected {\"scenes\": [...]}, got " + Shown(top));
    std::vector<std::string> scenes;
    // Kept apart from scenes.empty(), because {"scenes": []} is accepted and gives an empty list,
    // while {} is an error.
    bool found = false;
    for (auto it = top.begin(); it != top.end(); ++it) {
        if (it.key() != "scenes")
            Fail(file, N(it.value()), "unknown key \"" + it.key() + "\" (the build list has \"scenes\")");
        const Json& list = it.value();
        if (!list.is_array()) Fail(file, N(list), "expected an array of scene paths, got " + Shown(list));
        for (const Json& s : list) scenes.emplace_back(scene_io::ReadString(ctx, N(s)));
        found = true;
    }
    if (!found) Fail(file, N(top), "the build list needs \"scenes\"");
    return scenes;
}

}  // namespace platform
