// The engine's own services: made with the engine, ended with it, and replaced through its setters.
// Kept apart from core/Engine.cpp, which drives the frame and knows none of the pieces.
#include "core/Engine.h"

#include "ads/RewardedVideoSimulator.h"
#include "ads/SecondVideoSimulator.h"
#include "analytics/Analytics.h"
#include "anim/Animators.h"
#include "audio/AudioListener.h"
#include "device/AddressOpener.h"
#include "device/DateClock.h"
#include "device/DeviceInfo.h"
#include "device/Permissions.h"
#include "device/Toasts.h"
#include "input/Input.h"
#include "nav/Navigation.h"
#include "net/HttpClient.h"
#include "net/IcmpPinger.h"
#include "physics/PhysicsWorld.h"
#include "render/Quality.h"
#include "render/RuntimePictures.h"
#include "scene/AssetCache.h"
#include "scene/Scenes.h"
#include "store/SettingsStore.h"
#include "ui/Strings.h"

namespace platform {

// Members are built in the order the class declares them, whatever the order of this list. http_
// and settings_ are absent from it and so start null: the frame poll skips a null client, and
// Settings() makes a store when first asked.
Engine::Engine()
    : physics_(PhysicsWorld::Create()),
      navigation_(std::make_unique<Navigation>()),
      assets_(std::make_unique<AssetCache>()),
      scenes_(std::make_unique<Scenes>(*this)),
      input_(std::make_unique<Input>()),
      animators_(std::make_unique<Animators>()),
      audio_(std::make_unique<AudioListener>()),
      toasts_(std::make_unique<Toasts>()),
      strings_(std::make_unique<Strings>(*this)),
      analytics_(std::make_unique<Analytics>()),
      ads_(std::make_unique<RewardedVideoSimulator>()),
      secondAds_(std::make_unique<SecondVideoSimulator>()),
      quality_(std::make_unique<QualitySettings>()),
      device_(std::make_unique<DeviceInfo>()),
      opener_(std::make_unique<AddressOpener>()),
      dateClock_(std::make_unique<DateClock>()),
      pinger_(std::make_unique<IcmpPinger>()),
      permissions_(std::make_unique<Permissions>()) {
    JoinChain();
    pictures_ = std::make_unique<RuntimePictures>();
    // In the frame's order: the polls open the frame; physics then navigation follow the fixed
    // updates; the animators follow LateUpdate.
    AddSystem(Phase::FrameStart, [this] {
        // The client is optional and SetHttp may clear it at any time, so it is tested afresh on
        // each poll.
        if (http_) http_->Poll();
    });
    // The lambda captures the engine and not the network, so after SetAds swaps ads_ the next poll
    // reaches the new one without registering again.
    AddSystem(Phase::FrameStart, [this] { ads_->Poll(clock_.realTime); });
    AddSystem(Phase::FrameStart, [this] { secondAds_->Poll(clock_.realTime); });
    AddSystem(Phase::FrameStart, [this] { pinger_->Poll(clock_.realTime); });
    AddSystem(Phase::FixedStep, [this] { physics_->Step(clock_.fixedDeltaTime); });
    AddSystem(Phase::FixedStep, [this] { navigation_->Step(clock_.fixedDeltaTime); });
    AddSystem(Phase::AfterLateUpdate, [this] { animators_->Step(clock_.deltaTime); });
}

// The world goes first, while the services still stand: components use them on their way out, as
// Animator::OnDisable does when it removes itself from animators().
Engine::~Engine() {
    TearDownWorld();
    http_.reset();
    settings_.reset();
    LeaveChain();
}

// Makes an in-memory store if none was set. The reference returned is good only until SetSettings
// replaces the store.
SettingsStore& Engine::Settings() {
    if (!settings_) settings_ = SettingsStore::InMemory();
    return *settings_;
}

// Passing null drops the current store, and the next Settings() call then starts an empty
// in-memory one.
void Engine::SetSettings(std::unique_ptr<SettingsStore> store) {
    settings_ = std::move(store);
}

void Engine::SetContentRoot(const std::string& root) {
    assets_->SetContentRoot(root);
    strings_->SetContentRoot(root);
    // Reset comes last, once assets and strings already point at the new root.
    scenes_->Reset();
}

// ads_ is never left null, since the poll calls it unchecked: a null argument puts a fresh
// simulator back.
void Engine::SetAds(std::unique_ptr<RewardedVideoNetwork> network) {
    ads_ = network ? std::move(network) : std::make_unique<RewardedVideoSimulator>();
}

RewardedVideoSimulator* Engine::adSimulator() {
    // Gives null while some other network is installed, so callers must test the result.
    return dynamic_cast<RewardedVideoSimulator*>(ads_.get());
}

void Engine::SetPinger(std::unique_ptr<Pinger> pinger) {
    pinger_ = pinger ? std::move(pinger) : std::make_unique<IcmpPinger>();
}

void Engine::SetSecondAds(std::unique_ptr<SecondVideoNetwork> network) {
    secondAds_ = network ? std::move(network) : std::make_unique<SecondVideoSimulator>();
}

SecondVideoSimulator* Engine::secondAdSimulator() {
    return dynamic_cast<SecondVideoSimulator*>(secondAds_.get());
}

void Engine::SetHttp(std::unique_ptr<HttpClient> client) {
    // Null is allowed here, unlike for the ad networks and the pinger, and simply ends the
    // polling.
    http_ = std::move(client);
}

}  // namespace platform
