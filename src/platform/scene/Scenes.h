#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene/SceneError.h"

namespace platform {

class Engine;
class SceneObject;

// The engine's scenes by build index, from the build list (build.json under the content root:
// {"scenes": ["scenes/splash.json", ...]}). A scene is also known by its name, the file name without
// folder and extension ("gameplay"), so game code never spells a build index.
class Scenes {
  public:
    explicit Scenes(Engine& engine) : engine_(engine) {}

    // Reads build.json now (forgetting the active scene); Load, LoadNow and IndexOf read it
    // themselves when it has not been read.
    void LoadBuildList();
    const std::vector<std::string>& BuildList();
    // The build index of the scene with that name; -1 when the list has none or cannot be read.
    int IndexOf(std::string_view name);

    // Deferred to the end of the frame: every root not marked to survive is destroyed, the settings
    // store is checkpointed, then the scene is built and its roots activated in file order. A scene
    // that fails to load is logged and leaves the world empty but for the survivors (LastError()
    // says why, ActiveIndex() is -1). An index outside the build list is logged and ignored.
    void Load(int buildIndex);
    void Load(std::string_view name);
    // At start-up, outside a frame: builds the scene (throwing SceneError on bad content, with the
    // world untouched), then replaces the world as Load does.
    void LoadNow(int buildIndex);
    // Throws SceneError naming the scene when the build list has none of that name.
    void LoadNow(std::string_view name);

    // The build index of the loaded scene; -1 before the first load and after a failed one.
    int ActiveIndex() const { return active_; }
    // The name of the loaded scene ("gameplay"); empty when none is loaded.
    std::string ActiveName() const;
    // The message of the last failed load or refused request; empty after a successful load.
    const std::string& LastError() const { return lastError_; }
    // Forgets the build list and the active scene (a new content root is a new game).
    void Reset();

  private:
    const std::string& ScenePath(int index);
    void Replace(int index, std::vector<std::unique_ptr<SceneObject>> roots);
    void ClearWorld();
    void Report(const SceneError& e);

    Engine& engine_;
    std::vector<std::string> buildList_;
    bool listRead_ = false;
    int active_ = -1;
    std::string lastError_;
};

}  // namespace platform
