#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What a video load asks of the network.
struct AdRequest {
    // Devices that get test videos (never paid ones).
    std::vector<std::string> testDeviceIds;
};

// One rewarded video of the primary network. One-shot: loaded once, shown once; the next video is
// a new object. The network calls back on the main thread, never from inside Load or Show when it
// has a latency.
class RewardedAd {
  public:
    struct Callbacks {
        std::function<void()> onLoaded;
        std::function<void(const std::string&)> onFailedToLoad;
        std::function<void()> onOpening;
        std::function<void(const std::string&)> onFailedToShow;
        std::function<void()> onEarned;
        std::function<void()> onClosed;
    };

    virtual ~RewardedAd() = default;
    // Connected before Load; a callback left empty is simply not called.
    Callbacks callbacks;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Plays the loaded video; without one, onFailedToShow.
    virtual void Show() = 0;
};

// The primary rewarded-video network as the game sees it. The engine holds one; the local
// simulator is the default.
class RewardedVideoNetwork {
  public:
    virtual ~RewardedVideoNetwork() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual bool initialized() const = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
    // Called by the engine at the start of every frame: delivers the callbacks that are due.
    virtual void Poll(double realTime) = 0;
};

}  // namespace platform
