// The build list as written on disk. Bad content must end in one SceneError.
#include <cstddef>
#include <cstdint>

#include "FuzzContent.h"
#include "scene/SceneError.h"
#include "scene/SceneLoader.h"
#include "scene/Scenes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Scenes::SetContentRoot(fuzz::ContentCopy());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("build.json", data, size);
    try {
        const auto scenes = platform::SceneLoader::ReadBuildList("build.json");
    } catch (const platform::SceneError&) {
    }
    return 0;
}
