#include "scene/Scenes.h"

#include <memory>

#include "core/Engine.h"
#include "core/Log.h"
#include "scene/AssetCache.h"
#include "scene/SceneLoader.h"
#include "store/SettingsStore.h"

namespace platform {
namespace {

constexpr const char* kBuildListFile = "build.json";

struct SceneState {
    std::vector<std::string> buildList;
    bool listRead = false;
    int active = -1;
    std::string lastError;
};

SceneState& State() {
    static SceneState state;
    return state;
}

// The path of a build index; throws SceneError for a bad list or an index outside it.
const std::string& ScenePath(int index) {
    SceneState& s = State();
    if (!s.listRead) Scenes::LoadBuildList();
    if (index < 0 || static_cast<std::size_t>(index) >= s.buildList.size()) {
        throw SceneError(std::string(kBuildListFile) + ": no scene at build index " + std::to_string(index) +
                         " (" + std::to_string(s.buildList.size()) + " scenes)");
    }
    return s.buildList[static_cast<std::size_t>(index)];
}

void Replace(int index, std::vector<std::unique_ptr<SceneObject>> roots) {
    Engine& engine = Engine::Current();
    State().active = index;
    State().lastError.clear();
    for (auto& root : roots) engine.AddRoot(std::move(root));
}

void ClearWorld() {
    Engine& engine = Engine::Current();
    engine.DestroyAllButSurvivors();
    // A scene change is a pause nobody sees: the store folds its log back in here, never in a setter.
    engine.Settings().Checkpoint();
}

void Report(const SceneError& e) {
    State().lastError = e.what();
    Log::Error(e.what());
}

}  // namespace

void Scenes::SetContentRoot(std::filesystem::path root) {
    AssetCache::SetContentRoot(std::move(root));
    State() = SceneState{};
}

void Scenes::LoadBuildList() {
    SceneState& s = State();
    s.buildList = SceneLoader::ReadBuildList(kBuildListFile);
    s.listRead = true;
}

const std::vector<std::string>& Scenes::BuildList() {
    return State().buildList;
}

void Scenes::Load(int buildIndex) {
    std::string path;
    try {
        path = ScenePath(buildIndex);
    } catch (const SceneError& e) {
        Report(e);
        return;
    }
    Engine::Current().RequestSceneLoad([buildIndex, path = std::move(path)] {
        ClearWorld();
        try {
            Replace(buildIndex, SceneLoader::LoadFile(path));
        } catch (const SceneError& e) {
            State().active = -1;
            Report(e);
        }
    });
}

void Scenes::LoadNow(int buildIndex) {
    auto roots = SceneLoader::LoadFile(ScenePath(buildIndex));
    ClearWorld();
    Replace(buildIndex, std::move(roots));
}

int Scenes::ActiveIndex() {
    return State().active;
}

const std::string& Scenes::LastError() {
    return State().lastError;
}

}  // namespace platform
