#pragma once
#include <memory>
#include <string>

#include "core/Component.h"
#include "core/RoutineHandle.h"

namespace platform {
template <class T>
class TypeBuilder;
class RewardedAd;
class Engine;
}  // namespace platform

namespace game {

// Drives the primary video network for the whole run: starts analytics, initialises the network
// and keeps one rewarded video loaded: the next is loaded when a video closes or fails to play. A
// failed load is tried again after 2, 4, 8 … seconds (at most kMaxRetrySeconds), so a game started
// offline gets videos once the network is back.
class AdsManager_Varnok : public platform::Component {
  public:
    static constexpr bool kSurvivesSceneLoads = true;
    // The live one in `engine`'s world; nullptr when there is none.
    static AdsManager_Varnok* instance(const platform::Engine& engine);

    // The primary network's video and the ids it is asked for with, kept by the engine (the video
    // belongs to that engine's network): AdsIds_Varnok writes the ids, the manager the video.
    struct Video {
        Video();
        ~Video();
        std::unique_ptr<platform::RewardedAd> rewardedAd;
        std::string appId;
        std::string rewardedAdID;
        std::string testDeviceID;
        bool isHuaweiDevice = false;  // the device's videos come from the second network
    };
    static Video& State(platform::Engine& engine);

    static constexpr double kFirstRetrySeconds = 2;
    static constexpr double kMaxRetrySeconds = 60;

    // A new one-shot video for rewardedAdID, its callbacks connected, loading.
    static void CreateAndLoadRewardedAd(platform::Engine& engine);
    static void ShowRewardedPrimary(platform::Engine& engine);
    static bool RewardedLoaded(platform::Engine& engine);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(platform::TypeBuilder<AdsManager_Varnok>& t);

    // The wait before the next try after `failures` failed loads in a row (1 → 2 s).
    static double RetryDelay(int failures);

  private:
    void LoadFailed(const std::string& error);

    int failedLoads_ = 0;
    platform::RoutineHandle retry_{};
};

}  // namespace game
