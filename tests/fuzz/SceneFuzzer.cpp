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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    game::RegisterComponentTypes();
    // Some components look for the running engine as they are built; the loader never adds roots.
    static platform::Engine engine;
    engine.SetSettings(platform::SettingsStore::InMemory());
    engine.SetContentRoot(fuzz::ContentCopy().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input starts from an empty asset cache, so a finding replays on its own.
    platform::Engine::Current().assets().Clear();
    try {
        const auto roots =
            platform::SceneLoader::LoadString(engine(), fuzz::AsText(data, size), "scenes/fuzz.json");
    } catch (const platform::SceneError&) {
    }
    return 0;
}
