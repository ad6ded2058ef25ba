#include "EngineFixture.h"

#include "ads/RewardedVideoSimulator.h"
#include "analytics/Analytics.h"
#include "audio/AudioListener.h"
#include "device/Toasts.h"
#include "game/ComponentTypes.h"
#include "input/Input.h"
#include "store/SettingsStore.h"

namespace testing_support {

EngineFixture::EngineFixture() {
    game::RegisterComponentTypes();
    // Process-wide state starts fresh for every test.
    platform::Log::Clear();
    platform::Input::Reset();
    platform::AudioListener::Reset();
    platform::Toasts::Clear();
    platform::Analytics::Reset();
    platform::RewardedVideoSimulator::Reset();
    engine_ = std::make_unique<platform::Engine>();
    engine_->SetSettings(platform::SettingsStore::InMemory());
}

EngineFixture::~EngineFixture() {
    engine_.reset();
}

void EngineFixture::Frame(double dt) {
    engine_->Tick(dt < 0 ? frameTime : dt);
}

void EngineFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void EngineFixture::RunSeconds(double seconds) {
    const double end = clock().realTime + seconds - 1e-9;
    while (clock().realTime < end) Frame();
}

}  // namespace testing_support
