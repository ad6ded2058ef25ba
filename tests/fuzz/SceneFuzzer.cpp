// Scene text as a hostile or careless author could write it, with the shipped prefabs and data
// assets there to be pulled in. Bad content must end in one SceneError; anything else (a crash, a
// sanitizer report, another exception, a hang) is a fault.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzContent.h"
#include "core/Engine.h"
#include "game/ComponentTypes.h"
#include "scene/AssetCache.h"
#include "scene/SceneError.h"
#include "scene/SceneLoader.h"
#include "scene/Scenes.h"
#include "store/SettingsStore.h"

namespace {
// The one engine of the harness's process, which every input is loaded for; the loader never adds
// roots to it.
platform::Engine& HarnessEngine() {
    static platform::Engine engine;
    return engine;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    game::RegisterComponentTypes();
    platform::Engine& engine = HarnessEngine();
    engine.SetSettings(platform::SettingsStore::InMemory());
    engine.SetContentRoot(fuzz::ContentCopy().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input starts from an empty asset cache, so a finding replays on its own.
    platform::Engine& engine = HarnessEngine();
    engine.assets().Clear();
    try {
        const auto roots =
            platform::SceneLoader::LoadString(engine, fuzz::AsText(data, size), "scenes/fuzz.json");
    } catch (const platform::SceneError&) {
    }
    return 0;
}
