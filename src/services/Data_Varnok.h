#pragma once
#include "core/Component.h"
#include "core/StaticEvent.h"

namespace platform {
class Engine;
}

namespace game {

// The reward hub. A screen writes the reward kind into AdType, asks the rewarded-video controller
// for a video, and when the reward is earned the hub raises the kind's event to whoever is
// subscribed at that moment. Screens subscribe while enabled, so the hub never knows its listeners.
// The state is the engine's (Of); the one component in a scene only keeps itself alive across
// scene loads.
class Data_Varnok : public platform::Component {
  public:
    static constexpr bool kSurvivesSceneLoads = true;

    // The hub's state, one per engine: a fresh engine starts with no kind and no listeners.
    struct Rewards {
        // The reward kind of the video being shown; written before each show, never reset.
        int AdType = 0;

        platform::StaticEvent<> OnRewardCoins_1000;   // kind 1
        platform::StaticEvent<> OnRewardCoins_3000;   // kind 2
        platform::StaticEvent<> OnRewardCoins_5000;   // kind 5
        platform::StaticEvent<> OnRewardCoins_10000;  // kind 6
        platform::StaticEvent<> OnRewardCoins_2x;     // kind 3
        platform::StaticEvent<> OnRewardCoins_3x;     // kind 4
        platform::StaticEvent<> OnRewardMode;         // kind 10
        platform::StaticEvent<> OnHintReward;         // kind 8
        platform::StaticEvent<> OnSkipLevel;          // kind 9
        // Declared for the level selection and the hunger bar; no reward kind raises them yet.
        platform::StaticEvent<int> OnRewardLevel;
        platform::StaticEvent<float> OnPowerUp;
    };
    // `engine`'s hub: Data_Varnok::Of(engine()).OnRewardCoins_1000.Add(this, &T::Method).
    static Rewards& Of(platform::Engine& engine);

    // The network the analytics name for every reward, whichever network showed the video.
    static constexpr const char* kPrimaryNetworkName = "CampusPrimaryVideo";

    // The grant: raises the event of AdType and records the reward placement. Called once per
    // earned video by the video side.
    static void RewardedAdWatched(platform::Engine& engine);
    // The same for a kind captured earlier (when the video was shown), whatever AdType says now.
    static void RewardedAdWatched(platform::Engine& engine, int adType);
};

}  // namespace game
