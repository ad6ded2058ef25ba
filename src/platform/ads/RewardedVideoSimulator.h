#pragma once
#include <functional>
#include <string>

namespace platform {

// A local stand-in for a rewarded-video network. A test or the runner decides what the next video
// does; the game sees only the network's calls and callbacks.
class RewardedVideoSimulator {
  public:
    enum class Outcome { Earned, ClosedEarly, NotReady };

    struct Callbacks {
        std::function<void()> onEarned;
        std::function<void()> onClosed;
    };

    static void SetOutcome(Outcome outcome);
    static Outcome outcome();
    static void Initialize(const std::string& appId);
    static bool initialized();
    // Loads a video for the ad unit; it loads unless the outcome is NotReady.
    static void Load(const std::string& adUnitId);
    static bool IsLoaded();
    // Shows the loaded video: the earned callback (when earned), then the closed one. One-shot: the
    // video must be loaded again afterwards.
    static bool Show(const Callbacks& callbacks);
    static int shownCount();
    static void Reset();
};

}  // namespace platform
