#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "scene/SceneError.h"

namespace platform {

// The game's scenes by build index, from the build list (build.json under the content root:
// {"scenes": ["scenes/splash.json", ...]}).
class Scenes {
  public:
    // Also forgets the build list, the active scene and the cached data assets: a new root is a
    // new game.
    static void SetContentRoot(std::filesystem::path root);
    // Reads build.json now; Load and LoadNow read it themselves when it has not been read.
    static void LoadBuildList();
    static const std::vector<std::string>& BuildList();

    // Deferred to the end of the frame: every root not marked to survive is destroyed, the settings
    // store is checkpointed, then the scene is built and its roots activated in file order. A scene
    // that fails to load is logged and leaves the world empty but for the survivors (LastError()
    // says why, ActiveIndex() is -1). An index outside the build list is logged and ignored.
    static void Load(int buildIndex);
    // At start-up, outside a frame: builds the scene (throwing SceneError on bad content, with the
    // world untouched), then replaces the world as Load does.
    static void LoadNow(int buildIndex);

    // The build index of the loaded scene; -1 before the first load and after a failed one.
    static int ActiveIndex();
    // The message of the last failed load or refused request; empty after a successful load.
    static const std::string& LastError();
};

}  // namespace platform
