/*
 * Turns a build index or a scene name into a path from the build list, has the path parsed into
 * detached root objects and swaps them for the current world. Both ways in end in ClearWorld and
 * then Replace. Load queues that work with the engine and turns a SceneError into a logged message
 * kept in lastError_, while LoadNow works at once and lets the error reach its caller. The list is
 * read on first use and kept until Reset.
 */
#include "scene/Scenes.h"

#include "ui/Strings.h"

#include <filesystem>
#include <memory>

#include "core/Engine.h"
#include "core/FramePool.h"
#include "core/Log.h"
#include "scene/AssetCache.h"
#include "scene/SceneLoader.h"
#include "store/SettingsStore.h"

namespace platform {
namespace {
constexpr const char* kBuildListFile = "build.json";
}  // namespace

void Scenes::Reset() {
    buildList_.clear();
    listRead_ = false;
    active_ = -1;
    lastError_.clear();
}

// listRead_ turns true only after the read succeeds, so a list that throws is read again at the
// next request.
void Scenes::LoadBuildList() {
    Reset();
    buildList_ = SceneLoader::ReadBuildList(engine_, kBuildListFile);
    listRead_ = true;
}

const std::vector<std::string>& Scenes::BuildList() {
    if (!listRead_) LoadBuildList();
    return buildList_;
}

namespace {
// Compares file stems: "scenes/gameplay.json" matches "gameplay". When two entries share a stem,
// the lower index wins.
int Find(const std::vector<std::string>& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (std::filesystem::path(list[i]).stem() == name) return static_cast<int>(i);
    }
    return -1;
}
SceneError NoSceneNamed(std::string_view name) {
    return SceneError{std::string(kBuildListFile) + ": no scene named \"" + std::string(name) + "\""};
}
}  // namespace

int Scenes::IndexOf(std::string_view name) {
    try {
        return Find(BuildList(), name);
    } catch (const SceneError& e) {
        Report(e);
        return -1;
    }
}

// The path of a build index; throws SceneError for a bad list or an index outside it.
const std::string& Scenes::ScenePath(int index) {
    const auto& list = BuildList();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        throw SceneError(std::string(kBuildListFile) + ": no scene at build index " + std::to_string(index) +
                         " (" + std::to_string(list.size()) + " scenes)");
    }
    return list[static_cast<std::size_t>(index)];
}

void Scenes::Replace(int index, std::vector<std::unique_ptr<SceneObject>> roots) {
    active_ = index;
    lastError_.clear();
    // Texts show their language's words before anything reads them.
    for (auto& root : roots) {
        engine_.strings().Localize(*root);
        engine_.AddRoot(std::move(root));
    }
    // The level's sequences start from room made now, not from the heap mid-level.
    engine_.routines().Reserve();
    FramePool::Reserve();
}

void Scenes::ClearWorld() {
    engine_.DestroyAllButSurvivors();
    // A scene change is a pause nobody sees: the store folds its log back in here, never in a setter.
    engine_.Settings().Checkpoint();
}

void Scenes::Report(const SceneError& e) {
    lastError_ = e.what();
    Log::Error(e.what());
}

void Scenes::Load(int buildIndex) {
    std::string path;
    try {
        path = ScenePath(buildIndex);
    } catch (const SceneError& e) {
        Report(e);
        return;
    }
    // The callback owns a copy of the path, because ScenePath returns a reference into buildList_,
    // which a Reset before the callback runs would empty.
    engine_.RequestSceneLoad([this, buildIndex, path = std::move(path)] {
        ClearWorld();
        try {
            Replace(buildIndex, SceneLoader::LoadFile(engine_, path));
        } catch (const SceneError& e) {
            // The old world is already gone here, so its index must not stay active.
            active_ = -1;
            Report(e);
        }
    });
}

std::string Scenes::ActiveName() const {
    if (active_ < 0 || static_cast<std::size_t>(active_) >= buildList_.size()) return {};
    return std::filesystem::path(buildList_[static_cast<std::size_t>(active_)]).stem().string();
}

void Scenes::Load(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        // IndexOf also gives -1 for an unreadable list, but has then reported that itself;
        // listRead_ is still false, and the first message stays.
        if (listRead_) Report(NoSceneNamed(name));
        return;
    }
    Load(index);
}

void Scenes::LoadNow(std::string_view name) {
    // Find is called directly, since IndexOf would swallow the error of an unreadable list.
    const int index = Find(BuildList(), name);
    if (index < 0) throw NoSceneNamed(name);
    LoadNow(index);
}

void Scenes::LoadNow(int buildIndex) {
    // Built before ClearWorld, so a throw here leaves the current world and active_ alone.
    auto roots = SceneLoader::LoadFile(engine_, ScenePath(buildIndex));
    ClearWorld();
    Replace(buildIndex, std::move(roots));
}

}  // namespace platform
