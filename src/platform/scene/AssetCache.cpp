#include "scene/AssetCache.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "scene/FieldReader.h"
#include "scene/JsonDocument.h"

namespace platform {

void AssetCache::SetContentRoot(std::filesystem::path root) {
    root_ = std::move(root);
    Clear();
}

std::shared_ptr<void> AssetCache::LoadRecord(std::string_view relativePath, const RecordInfo& record,
                                             std::shared_ptr<void> (*make)()) {
    // One key per file however the path is spelled ("assets/./a.json").
    std::string key = std::filesystem::path(relativePath).lexically_normal().generic_string();
    if (const auto it = entries_.find(key); it != entries_.end()) {
        if (it->second.record != &record)
            throw SceneError(key + ": already loaded as an asset of another type");
        return it->second.data;
    }
    if (std::find(reading_.begin(), reading_.end(), key) != reading_.end()) {
        std::string chain;
        for (const auto& r : reading_) chain += r + " -> ";
        throw SceneError(key + ": the asset refers back to itself (" + chain + key + ")");
    }
    reading_.push_back(key);
    struct Pop {
        std::vector<std::string>& list;
        ~Pop() { list.pop_back(); }
    } pop{reading_};

    std::shared_ptr<void> data = make();
    scene_io::ReadDataAsset(root_ / key, key, record, data.get());
    if (record.afterRead) {
        try {
            record.afterRead(data.get(), AssetLocation{root_.string(), key});
        } catch (const SceneError&) {
            throw;
        } catch (const std::exception& e) {
            throw SceneError(key + ": " + e.what());
        }
    }
    entries_.emplace(std::move(key), Entry{&record, data});
    return data;
}

std::shared_ptr<const scene_io::JsonDocument> AssetCache::Document(const std::filesystem::path& fullPath,
                                                                   const std::string& name) {
    std::string text = scene_io::ReadContentFile(fullPath, name);
    std::string key = fullPath.string();
    key += '\0';
    key += name;
    ParsedFile& parsed = documents_[std::move(key)];
    if (!parsed.document || parsed.text != text) {
        // A file that no longer parses leaves nothing cached, so the next read reports it again.
        parsed.document.reset();
        parsed.text.clear();
        parsed.document =
            std::make_shared<const scene_io::JsonDocument>(scene_io::JsonDocument::Parse(text, name));
        parsed.text = std::move(text);
    }
    return parsed.document;
}

}  // namespace platform
