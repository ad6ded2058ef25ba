/*
 * Generates the JSON Schema for scene and prefab files from the registered component types, and
 * either writes it to disk or checks that the copy there still matches. RunSchema registers the
 * types, and SchemaText has a Builder turn the registry into JSON and formats the result. Build
 * lays down the shared defs, then sends the fields of each component type through Field, which
 * recurses into arrays and records. Record collects the defs of nested records in defs_ beside
 * those of the component types, and Build folds them into "$defs" last.
 */
#include "SchemaWriter.h"

#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "ContentFormat.h"
#include "game/ComponentTypes.h"
#include "reflect/Reflection.h"
#include "scene/JsonDocument.h"
#include "scene/SceneError.h"

namespace campus {
namespace {

using Json = nlohmann::ordered_json;
using platform::ArgKind;
using platform::FieldInfo;
using platform::FieldKind;
using platform::FieldType;
using platform::MethodInfo;
using platform::RecordInfo;
using platform::TypeInfo;
using platform::TypeRegistry;

// Gives an object with one key, so Ref("vec3") is {"$ref": "#/$defs/vec3"}. The target need not
// exist yet when this is called, which lets defs refer to later ones and to themselves.
Json Ref(const std::string& def) {
    return Json{{"$ref", "#/$defs/" + def}};
}

// A value that may also be a prefab parameter ("$name").
Json OrParameter(Json schema) {
    return Json{{"anyOf", Json::array({std::move(schema), Ref("parameter")})}};
}

// Good for one Build: the defs are moved out of defs_ at the end while records_ keeps its names,
// so a second call would refer to emptied defs.
class Builder {
  public:
    explicit Builder(const TypeRegistry& registry) : registry_(registry) {}

    Json Build() {
        Json defs = Json::object();
        // By this pattern "$speed2" is a parameter, while "$2x" and a bare "$" are not.
        defs["parameter"] = {
            {"description", "a prefab parameter: the value the instance gives in \"params\""},
            {"type", "string"},
            {"pattern", "^\\$[A-Za-z_][A-Za-z0-9_]*$"}};
        defs["path"] = {{"description",
                         "a path to an object: from the scene root, or from the prefab's root when it starts "
                         "with \"./\" or \"../\""},
                        {"type", Json::array({"string", "null"})}};
        // The number itself may be a parameter, so a vector can mix both, as in [0, "$height", 0],
        // or be replaced whole by one "$name".
        const Json number = OrParameter({{"type", "number"}});
        defs["vec2"] = OrParameter({{"type", "array"}, {"items", number}, {"minItems", 2}, {"maxItems", 2}});
        defs["vec3"] = OrParameter({{"type", "array"}, {"items", number}, {"minItems", 3}, {"maxItems", 3}});
        // Three or four items: the fourth component may be left out.
        defs["color"] = OrParameter({{"type", "array"}, {"items", number}, {"minItems", 3}, {"maxItems", 4}});
        defs["transform"] = {
            {"type", "object"},
            {"properties", {{"position", Ref("vec3")}, {"rotation", Ref("vec3")}, {"scale", Ref("vec3")}}},
            {"additionalProperties", false}};

        Json types = Json::array();
        Json dispatch = Json::array();
        Json overrideComponents = Json::object();
        for (const TypeInfo* type : registry_.All()) {
            types.push_back(type->name);
            Json properties = Json::object();
            properties["type"] = {{"const", type->name}};
            properties["enabled"] = OrParameter({{"type", "boolean"}});
            for (const FieldInfo& f : type->fields) {
                properties[f.name] = Field(f.type, type->name + "." + f.name);
                if (!f.defaultPath.empty()) properties[f.name]["default"] = f.defaultPath;
            }
            // "type" is listed but not required, because overrides use this def too and there the
            // key already names the type. Listing "type" and "enabled" is needed:
            // additionalProperties rejects whatever this def's own properties leave out.
            defs_["component:" + type->name] = {
                {"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
            // The "required" inside "if" matters: "properties" passes when the key is absent, so
            // without it a component lacking "type" would match every branch and be held to all
            // the types at once.
            dispatch.push_back(
                {{"if",
                  {{"properties", {{"type", {{"const", type->name}}}}}, {"required", Json::array({"type"})}}},
                 {"then", Ref("component:" + type->name)}});
            overrideComponents[type->name] = Ref("component:" + type->name);
        }
        // The enum catches an unknown type name, which would match no branch of the dispatch and
        // so go unchecked. There is no additionalProperties here, since it would see "type" alone
        // and reject every real field; the def chosen by the dispatch does that job.
        defs["component"] = {{"type", "object"},
                             {"required", Json::array({"type"})},
                             {"properties", {{"type", {{"enum", types}}}}},
                             {"allOf", std::move(dispatch)}};
        defs["binding"] = Binding();
        defs["override"] = {{"type", "object"},
                            {"properties",
                             {{"active", OrParameter({{"type", "boolean"}})},
                              {"components",
                               {{"type", "object"},
                                {"properties", std::move(overrideComponents)},
                                {"additionalProperties", false}}}}},
                            {"additionalProperties", false}};
        // Refers to itself through "children", so nesting has no depth limit. Plain string entries
        // such as "name" need no OrParameter, as a "$name" is a string already.
        defs["object"] = {
            {"type", "object"},
            {"properties",
             {{"name", {{"type", "string"}}},
              {"active", OrParameter({{"type", "boolean"}})},
              {"tag", {{"type", "string"}}},
              {"layer", OrParameter({{"type", {"integer", "string"}}})},
              {"transform", OrParameter(Ref("transform"))},
              {"components", {{"type", "array"}, {"items", Ref("component")}}},
              {"children", {{"type", "array"}, {"items", OrParameter(Ref("object"))}}},
              {"prefab", {{"description", "a prefab file under content/"}, {"type", "string"}}},
              {"params", {{"description", "values for the prefab's \"$name\" uses"}, {"type", "object"}}},
              {"overrides",
               {{"description", "by path inside the prefab (\".\" for its root)"},
                {"type", "object"},
                {"additionalProperties", Ref("override")}}}}},
            {"additionalProperties", false}};
        // Must follow the loop over the types, which fills defs_ both directly and through Field.
        for (auto& [name, def] : defs_.items()) defs[name] = std::move(def);

        return {
            {"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"title", "Campus Years scene or prefab file"},
            {"type", "object"},
            {"properties",
             {{"objects", {{"type", "array"}, {"items", Ref("object")}}},
              {"params", {{"description", "a prefab's parameter defaults by name"}, {"type", "object"}}}}},
            {"required", Json::array({"objects"})},
            {"additionalProperties", false},
            {"$defs", std::move(defs)}};
    }

  private:
    // Maps a field's type to the schema of its value. The path in where serves to name record
    // defs: a record in field "hinge" of type "Door" becomes "Door.hinge", and one in that
    // record's field "axis" becomes "Door.hinge.axis".
    Json Field(const FieldType& t, const std::string& where) {
        switch (t.kind) {
            case FieldKind::Bool:
                return OrParameter({{"type", "boolean"}});
            case FieldKind::Int:
                return OrParameter({{"type", "integer"}});
            case FieldKind::Float:
                return OrParameter({{"type", "number"}});
            case FieldKind::String:
                return {{"type", "string"}};
            case FieldKind::Vec2:
                return Ref("vec2");
            case FieldKind::Vec3:
                return Ref("vec3");
            case FieldKind::Color:
                return Ref("color");
            case FieldKind::Enum: {
                // With no listed values there is nothing to enumerate, so any integer passes.
                if (t.enumValues.empty()) return OrParameter({{"type", "integer"}});
                Json values = Json::array();
                // Both halves of each pair are accepted: pairs (A, 0) and (B, 1) give the enum [A,
                // B, 0, 1].
                for (const auto& named : t.enumValues) values.push_back(named.first);
                for (const auto& named : t.enumValues) values.push_back(named.second);
                return OrParameter({{"enum", std::move(values)}});
            }
            case FieldKind::Object:
            case FieldKind::Transform:
                return Ref("path");
            case FieldKind::Component:
                // Draft 2020-12 lets "$ref" stand beside other keywords, so the path rule still
                // applies under this description.
                return {{"description", "a path to an object with a " +
                                            platform::ComponentTypeNameOf(t.componentType) + " component"},
                        {"$ref", "#/$defs/path"}};
            // The value is just a file path. Record is called to put the asset's own layout into
            // "$defs", and the name it returns goes into the description for the reader; the
            // schema does not check the asset file's contents.
            case FieldKind::Asset:
                return {{"description", "a data asset file under content/ (see $defs/" +
                                            Record(*t.assetRecord, "asset:" + where) + ")"},
                        {"type", Json::array({"string", "null"})}};
            case FieldKind::AssetPath:
                return {{"description", "a file under content/"}, {"type", Json::array({"string", "null"})}};
            case FieldKind::Array:
                // The element keeps the array's own path, so records in an array field "Door.keys"
                // are defined as "Door.keys".
                return OrParameter({{"type", "array"}, {"items", Field(*t.element, where)}});
            case FieldKind::Record:
                return OrParameter(Ref(Record(*t.record, where)));
            case FieldKind::Event:
                return OrParameter({{"type", "array"}, {"items", OrParameter(Ref("binding"))}});
        }
        // An empty schema accepts any value. The switch has no default label, so a compiler with
        // switch warnings on can point out a kind added without a case.
        return Json::object();
    }

    // The def of a record, named after where it is first met; a record met again is the same def.
    std::string Record(const RecordInfo& record, const std::string& where) {
        // Records are matched by address. One first met at "Door.hinge" and again at "Gate.hinge"
        // is "Door.hinge" both times, so the order of types and fields decides the def names.
        if (const auto it = records_.find(&record); it != records_.end()) return it->second;
        // Entered before the fields are visited: a record that contains an array of itself then
        // finds its own name here instead of recursing forever.
        records_.emplace(&record, where);
        Json properties = Json::object();
        for (const FieldInfo& f : record.fields) properties[f.name] = Field(f.type, where + "." + f.name);
        defs_[where] = {
            {"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
        return where;
    }

    // The counterpart of Field for the one argument of a bindable method. It needs no where, since
    // no argument kind is a record.
    static Json Argument(const MethodInfo& m) {
        switch (m.arg) {
            case ArgKind::None:
                return {{"type", "null"}};
            case ArgKind::Bool:
                return OrParameter({{"type", "boolean"}});
            case ArgKind::Int:
                return OrParameter({{"type", "integer"}});
            case ArgKind::Float:
                return OrParameter({{"type", "number"}});
            case ArgKind::String:
                return {{"type", "string"}};
            case ArgKind::Object:
            case ArgKind::Transform:
            case ArgKind::Component:
                return Ref("path");
            case ArgKind::Vec3:
                return Ref("vec3");
        }
        return Json::object();
    }

    // Builds two sets of rules that apply together: "anyOf" demands that the method belongs to the
    // named component, and "allOf" holds "arg" to that method's argument type.
    Json Binding() const {
        Json withComponent = Json::array();
        Json kinds = Json::array();
        Json arguments = Json::array();
        for (const TypeInfo* type : registry_.All()) {
            // A type without methods is left out of the "component" enum too, so a binding cannot
            // name it.
            if (type->methods.empty()) continue;
            withComponent.push_back(type->name);
            Json names = Json::array();
            for (const auto& [name, m] : type->methods) {
                names.push_back(name);
                Json then = {{"properties", {{"arg", Argument(m)}}}};
                // A method without an argument may omit "arg" or give null; the others must supply
                // it.
                if (m.arg != ArgKind::None) then["required"] = Json::array({"arg"});
                arguments.push_back(
                    {{"if",
                      {{"properties",
                        {{"component", {{"const", type->name}}}, {"method", {{"const", name}}}}},
                       {"required", Json::array({"component", "method"})}}},
                     {"then", std::move(then)}});
            }
            // Requiring "component" keeps a binding without one from passing on its method name
            // alone; such a binding has to match the SetActive entry below.
            kinds.push_back(
                {{"properties", {{"component", {{"const", type->name}}}, {"method", {{"enum", names}}}}},
                 {"required", Json::array({"component"})}});
        }
        // A scene object's own bindable method, with no "component".
        kinds.push_back(
            {{"properties",
              {{"method", {{"const", "SetActive"}}}, {"arg", OrParameter({{"type", "boolean"}})}}},
             {"required", Json::array({"arg"})},
             {"not", {{"required", Json::array({"component"})}}}});
        // "arg" is declared with an empty schema because additionalProperties does not see
        // properties named inside "anyOf" or "allOf", and would otherwise reject it.
        return {{"type", "object"},
                {"properties",
                 {{"target", Ref("path")},
                  {"component", {{"enum", std::move(withComponent)}}},
                  {"method", {{"type", "string"}}},
                  {"arg", Json::object()}}},
                {"required", Json::array({"target", "method"})},
                {"additionalProperties", false},
                {"anyOf", std::move(kinds)},
                {"allOf", std::move(arguments)}};
    }

    // Held by reference, so the registry must outlive the Builder.
    const TypeRegistry& registry_;
    std::map<const RecordInfo*, std::string> records_;
    Json defs_ = Json::object();  // records and component types, after the shared defs
};

}  // namespace

std::string SchemaText(const TypeRegistry& registry) {
    // Dumped on one line with non-ASCII characters left unescaped; the layout is up to
    // FormatContent.
    return FormatContent(Builder(registry).Build().dump(-1, ' ', false), "schema.json");
}

// Returns 0 when the file was written or is current, 1 when a check finds it stale or unreadable,
// and 2 when it cannot be written. A check leaves the file untouched.
int RunSchema(const SchemaOptions& options, const std::filesystem::path& contentDir) {
    // Has to come before SchemaText reads the registry, or the component types registered here
    // would be absent from the schema.
    game::RegisterComponentTypes();
    const std::filesystem::path file =
        options.file ? std::filesystem::path(*options.file) : contentDir / "schema.json";
    const std::string text = SchemaText(TypeRegistry::Instance());
    if (options.check) {
        std::string current;
        try {
            current = platform::scene_io::ReadContentFile(file, file.string());
        } catch (const platform::SceneError& e) {
            std::cout << e.what() << " (run campus schema)\n";
            return 1;
        }
        // An exact text comparison, so a change in formatting or in key order counts as out of
        // date just as a changed field does.
        if (current == text) return 0;
        std::cout << file.string() << ": out of date with the component types (run campus schema)\n";
        return 1;
    }
    // Binary mode keeps line ends as they are in the text on every platform, which the exact
    // comparison of a later check relies on.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // A failed open shows up at the first write. The flush brings out errors such as a full disk
    // while they can still be reported, as the destructor would swallow them.
    if (!(out << text) || !out.flush()) {
        std::cerr << "campus: " << file.string() << ": cannot write the file\n";
        return 2;
    }
    std::cout << file.string() << ": written\n";
    return 0;
}

}  // namespace campus
