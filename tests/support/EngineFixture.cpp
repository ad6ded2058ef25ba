#include "EngineFixture.h"

#include "core/SceneObject.h"
#include "game/ComponentTypes.h"
#include "store/SettingsStore.h"
#include "ui/Strings.h"

namespace testing_support {

std::string PathOf(const platform::SceneObject& o) {
    return o.Parent() ? PathOf(*o.Parent()) + "/" + o.name : o.name;
}

// A fresh engine is a fresh world: nothing else needs resetting between tests.
EngineFixture::EngineFixture() : engine_(std::make_unique<platform::Engine>()) {
    game::RegisterComponentTypes();
    engine_->SetSettings(platform::SettingsStore::InMemory());
    // The game's string tables, so a text a test builds in code shows the words a player reads.
    engine_->strings().SetContentRoot(CAMPUS_CONTENT_DIR);
}

EngineFixture::~EngineFixture() {
    engine_.reset();
}

void EngineFixture::Frame(double dt) {
    // A negative dt selects frameTime, while 0 is passed on as a real zero-length tick.
    engine_->Tick(dt < 0 ? frameTime : dt);
}

void EngineFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void EngineFixture::RunSeconds(double seconds) {
    // Fifty steps of 0.02 may sum to just under 1, and the small slack keeps rounding from adding
    // a 51st frame.
    const double end = clock().realTime + seconds - 1e-9;
    while (clock().realTime < end) Frame();
}

}  // namespace testing_support
