// The build list as written on disk. Bad content must end in one SceneError; a crash, a sanitizer
// report, any other exception or a hang is a fault.
#include <cstddef>
#include <cstdint>

#include "FuzzContent.h"
#include "core/Engine.h"
#include "scene/SceneError.h"
#include "scene/SceneLoader.h"

namespace {
// The one engine of the harness's process, whose content folder the build list is read from.
platform::Engine& HarnessEngine() {
    static platform::Engine engine;
    return engine;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    HarnessEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An absolute path is read as given, whatever the content root.
    const auto file = fuzz::WriteInput("build.json", data, size);
    try {
        const auto scenes = platform::SceneLoader::ReadBuildList(HarnessEngine(), file.string());
    } catch (const platform::SceneError&) {
    }
    return 0;
}
