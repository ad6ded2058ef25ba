#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reflect/Reflection.h"
#include "scene/ParsedFiles.h"
#include "scene/SceneError.h"

namespace platform {

// The engine's content folder and its data assets (level texts, catalogues, poses), each read once
// per path and shared read-only by every user. A data asset is a JSON object whose keys are the
// fields of T's Describe.
class AssetCache {
  public:
    // Where scenes, prefabs and assets are found; setting it empties the cache.
    void SetContentRoot(std::filesystem::path root);
    const std::filesystem::path& ContentRoot() const { return root_; }

    // Throws SceneError naming the file, the location and the fault (unknown fields included).
    template <class T>
    std::shared_ptr<const T> Load(std::string_view relativePath) {
        auto data = LoadRecord(relativePath, RecordOf<T>(),
                               [] { return std::shared_ptr<void>(std::make_shared<T>()); });
        return std::static_pointer_cast<const T>(std::static_pointer_cast<T>(std::move(data)));
    }

    // The untyped form behind Load and asset fields: `make` gives a fresh object of `record`'s type.
    // One path holds one type; asking for it as another is an error.
    std::shared_ptr<void> LoadRecord(std::string_view relativePath, const RecordInfo& record,
                                     std::shared_ptr<void> (*make)());

    // The parsed tree of a scene or prefab file (see ParsedFiles), for the scene loader.
    std::shared_ptr<const scene_io::JsonDocument> Document(const std::filesystem::path& fullPath,
                                                           const std::string& name) {
        return parsed_->Read(fullPath, name);
    }
    // Runs of the same content one after another share their parsed files.
    void ShareParsedFiles(std::shared_ptr<ParsedFiles> files) {
        if (files) parsed_ = std::move(files);
    }

    std::size_t Size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

  private:
    struct Entry {
        const RecordInfo* record;
        std::shared_ptr<void> data;
    };
    std::filesystem::path root_ = "content";
    std::unordered_map<std::string, Entry> entries_;
    // Checked against the file's text at every read, so a new content root needs no emptying.
    std::shared_ptr<ParsedFiles> parsed_ = std::make_shared<ParsedFiles>();
    // Assets being read right now, to catch one that reaches itself through its own asset fields.
    std::vector<std::string> reading_;
};

}  // namespace platform
