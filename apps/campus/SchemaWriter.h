#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace platform {
class TypeRegistry;
}

namespace campus {

// The JSON Schema (draft 2020-12) of scene and prefab files, from the type registry: every
// component type with its fields (enums by name and number, references as paths, nested records,
// data assets), and every bindable method with its argument, so an editor completes and checks
// content as it is typed. Data asset files are described under "$defs" ("asset:Type.field").
// The text is in the content layout, so `campus fmt --check` passes on it.
std::string SchemaText(const platform::TypeRegistry& registry);

struct SchemaOptions {
    bool check = false;
    std::optional<std::string> file;  // default: schema.json in the content folder
};

// `campus schema`: writes the schema of the game's types, or with `check` compares the file with it.
// Exit status 0 written or current, 1 stale or missing (naming the file), 2 when it cannot be written.
int RunSchema(const SchemaOptions& options, const std::filesystem::path& contentDir);

}  // namespace campus
