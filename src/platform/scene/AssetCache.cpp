/*
 * Loads typed data assets from JSON once per normalised path and hands out the same object
 * afterwards. LoadRecord makes an empty object, has ReadDataAsset fill it, runs the record's
 * afterRead if it has one and then files it in entries_. Assets named in its fields come back into
 * LoadRecord, with reading_ as the stack of reads under way.
 */
#include "scene/AssetCache.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "scene/FieldReader.h"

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
    // Pops on a throw too; a key left behind would make the next try look like a cycle.
    struct Pop {
        std::vector<std::string>& list;
        ~Pop() { list.pop_back(); }
    } pop{reading_};

    std::shared_ptr<void> data = make();
    scene_io::ReadDataAsset(*this, root_ / key, key, record, data.get());
    if (record.afterRead) {
        try {
            record.afterRead(data.get(), AssetLocation{root_.string(), key, parsed_.get()});
        } catch (const SceneError&) {
            throw;
        } catch (const std::exception& e) {
            throw SceneError(key + ": " + e.what());
        }
    }
    // Filed only after everything succeeded, so a failed asset is read again next time.
    entries_.emplace(std::move(key), Entry{&record, data});
    return data;
}

}  // namespace platform
