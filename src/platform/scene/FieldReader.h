#pragma once
// Engine-internal: part of the scene and asset readers; game code never includes it.
#if !defined(CAMPUS_PLATFORM_INTERNAL)
#error "scene/FieldReader.h is internal to the engine; use scene/SceneLoader.h"
#endif
// Reads authored values into reflected fields: the one reader behind scenes, prefabs and data
// assets, so a value means the same wherever it is written.
#include <filesystem>
#include <string>
#include <vector>

#include "core/Math.h"
#include "scene/JsonDocument.h"
#include "scene/ObjectIndex.h"

namespace platform {
struct FieldType;
struct RecordInfo;
struct TypeInfo;
class Component;
}  // namespace platform

namespace platform::scene_io {

// What values are read against: their file, and the objects a reference may name (none while
// reading a data asset, which cannot point into a scene).
struct ReadContext {
    const SourceFile& file;
    const ObjectIndex* objects = nullptr;
};

// Single values, for the object keys the scene reader handles itself.
bool ReadBool(const ReadContext& ctx, const JsonNode* value);
int ReadInt(const ReadContext& ctx, const JsonNode* value);
const std::string& ReadString(const ReadContext& ctx, const JsonNode* value);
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
void ReadDeferred(const DeferredField& field, const ObjectIndex& objects);

// Reads the data asset file `name` (found at `fullPath`) into `into`, an object of `record`'s type.
void ReadDataAsset(const std::filesystem::path& fullPath, const std::string& name, const RecordInfo& record,
                   void* into);

}  // namespace platform::scene_io
