#include "scene/AssetCache.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "scene/FieldReader.h"

namespace platform {
namespace {

struct Entry {
    const RecordInfo* record;
    std::shared_ptr<void> data;
};

struct CacheState {
    std::filesystem::path root = "content";
    std::unordered_map<std::string, Entry> entries;
    // Assets being read right now, to catch one that reaches itself through its own asset fields.
    std::vector<std::string> reading;
};

CacheState& State() {
    static CacheState state;
    return state;
}

}  // namespace

void AssetCache::SetContentRoot(std::filesystem::path root) {
    State().root = std::move(root);
    Clear();
}

const std::filesystem::path& AssetCache::ContentRoot() {
    return State().root;
}

std::shared_ptr<void> AssetCache::LoadRecord(std::string_view relativePath, const RecordInfo& record,
                                             std::shared_ptr<void> (*make)()) {
    CacheState& s = State();
    // One key per file however the path is spelled ("assets/./a.json").
    std::string key = std::filesystem::path(relativePath).lexically_normal().generic_string();
    if (const auto it = s.entries.find(key); it != s.entries.end()) {
        if (it->second.record != &record)
            throw SceneError(key + ": already loaded as an asset of another type");
        return it->second.data;
    }
    if (std::find(s.reading.begin(), s.reading.end(), key) != s.reading.end()) {
        std::string chain;
        for (const auto& r : s.reading) chain += r + " -> ";
        throw SceneError(key + ": the asset refers back to itself (" + chain + key + ")");
    }
    s.reading.push_back(key);
    struct Pop {
        std::vector<std::string>& list;
        ~Pop() { list.pop_back(); }
    } pop{s.reading};

    std::shared_ptr<void> data = make();
    scene_io::ReadDataAsset(s.root / key, key, record, data.get());
    s.entries.emplace(std::move(key), Entry{&record, data});
    return data;
}

std::size_t AssetCache::Size() {
    return State().entries.size();
}

void AssetCache::Clear() {
    State().entries.clear();
}

}  // namespace platform
