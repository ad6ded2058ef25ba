#pragma once
#include <functional>
#include <string>

namespace platform {

// A rewarded-video network as the game sees it: initialise, load a video for an ad unit, show it and
// hear back through callbacks on the main thread. The engine holds one; the local simulator is the
// default, a second network is another implementation.
class RewardedVideoNetwork {
  public:
    struct Callbacks {
        std::function<void()> onEarned;
        std::function<void()> onClosed;
    };

    virtual ~RewardedVideoNetwork() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual bool initialized() const = 0;
    virtual void Load(const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded video; false when none is loaded.
    virtual bool Show(const Callbacks& callbacks) = 0;
};

}  // namespace platform
