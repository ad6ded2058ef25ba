#pragma once
// Engine-internal: part of the scene and asset readers; game code never includes it.
#if !defined(CAMPUS_PLATFORM_INTERNAL)
#error "scene/FieldReader.h is internal to the engine; use scene/SceneLoader.h"
#endif
// Reads authored values into reflected fields: the one reader behind scenes, prefabs and data
// assets, so a value means the same wherever it is written.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "scene/JsonDocument.h"
#include "scene/ObjectIndex.h"

namespace platform {
struct FieldType;
struct RecordInfo;
struct TypeInfo;
class Component;
class AssetCache;
}  // namespace platform

namespace platform::scene_io {

// What values are read against: their file, and the objects a reference may name (none while
// reading a data asset, which cannot point into a scene).
struct ReadContext {
    const SourceFile& file;
    const ObjectIndex* objects = nullptr;
    // Where asset fields load their assets (the engine's cache).
    AssetCache* assets = nullptr;
};

// Prefab parameters. Inside a prefab file a string value "$name" (a letter or '_', then letters,
// digits or '_') stands for the value the instance gives in "params" {"name": value}, or else the
// prefab's own default in its top-level "params"; the value is read as if written where it was
// written, so a path an instance gives starts where the instance is. "$$" starts a string that
// begins with a plain '$'. Any reader below takes a parameter wherever it takes a value.
//
// The parameter a text uses ("at" for "$at"); empty when it is plain text.
std::string_view ParameterUsed(std::string_view text);
// The text a string value stands for: "$$5" is "$5".
std::string_view Unescaped(std::string_view text);
// The value a parameter use stands for (itself when it is no use), and in `*from` the file it is
// written in. Throws SceneError for a missing parameter.
const JsonNode* Meaning(const SourceFile& file, const JsonNode* value, const SourceFile** from);

// Single values, for the object keys the scene reader handles itself.
bool ReadBool(const ReadContext& ctx, const JsonNode* value);
int ReadInt(const ReadContext& ctx, const JsonNode* value);
std::string_view ReadString(const ReadContext& ctx, const JsonNode* value);
Vec3 ReadVec3(const ReadContext& ctx, const JsonNode* value);

// A field whose value names objects (references, event bindings, or records and arrays holding
// them): read once every object of the load exists, so a path may name one further down the file.
struct DeferredField {
    const SourceFile* file;
    const FieldType* type;
    void* address;
    const JsonNode* value;
};

// Writes a JSON object of fields into `component`: plain values at once, while the JSON is fresh in
// the cache, and the ones naming objects into `later`. `listEntry`: the object is an entry of a
// "components" list, whose "type" key names the type. "enabled" switches the component.
void ReadComponent(const ReadContext& ctx, const TypeInfo& type, Component& component, const JsonNode* fields,
                   bool listEntry, std::vector<DeferredField>& later);
// Reads a deferred field; `objects` must hold every object of the load by now.
void ReadDeferred(const DeferredField& field, const ObjectIndex& objects, AssetCache& assets);

// Reads the data asset file `name` (found at `fullPath`) into `into`, an object of `record`'s type.
void ReadDataAsset(AssetCache& assets, const std::filesystem::path& fullPath, const std::string& name,
                   const RecordInfo& record, void* into);

}  // namespace platform::scene_io
