#pragma once
#include <functional>
#include <string>

namespace game {
class GamePlayUIManager;
}

namespace platform {
class Engine;
}

namespace campus {

// Watches the HUD each frame and reports what a player would see change: the objective, the task
// line, notifications, fades, the pause, loading and end screens with the rewards they show.
class HudWatcher {
  public:
    using Print = std::function<void(const std::string&)>;
    explicit HudWatcher(Print print) : print_(std::move(print)) {}

    // After each frame.
    void Poll(const platform::Engine& engine);
    bool CompletionShown() const { return completionShown_; }
    bool FailShown() const { return failShown_; }

  private:
    // Records `now` in `was`; true when it differs.
    static bool Changed(bool now, bool& was);

    // What the current scene's HUD showed at the last poll; starts over with each scene.
    struct Seen {
        std::string task, notification, objective;
        bool notificationOn = false, objectiveOn = false, pauseOn = false, loadingOn = false;
        bool failOn = false, completeOn = false, hintOn = false;
        int rewardReportIn = -1;  // frames until the completion screen's rewards are read
        int fadeDirection = 0;    // +1 to black, -1 fading in
        float lastAlpha = 0;
    };

    Print print_;
    const game::GamePlayUIManager* hud_ = nullptr;
    Seen seen_;
    bool completionShown_ = false, failShown_ = false;
};

}  // namespace campus
