#pragma once
#include <functional>
#include <string>

namespace platform {
class Engine;
}

namespace campus {

// Watches the Fight Club's screens each frame and reports what a player would see change: the
// rounds won on each side, the pause, loading and end screens with the reward shown.
class FightClubWatcher {
  public:
    using Print = std::function<void(const std::string&)>;
    explicit FightClubWatcher(Print print) : print_(std::move(print)) {}

    // After each frame.
    void Poll(const platform::Engine& engine);
    bool CompletionShown() const { return completionShown_; }
    bool FailShown() const { return failShown_; }

  private:
    struct Seen {
        const void* match = nullptr;  // a new match controller starts the record over
        int playerWins = 0, opponentWins = 0;
        bool pauseOn = false, loadingOn = false, completeOn = false, failOn = false;
        int rewardReportIn = -1;  // frames until the complete screen's reward is read
    };
    Print print_;
    Seen seen_;
    bool completionShown_ = false, failShown_ = false;
};

}  // namespace campus
