#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Walkthrough.h"
#include "ui/UiPointer.h"

namespace platform {
class Engine;
}

namespace campus {

// Plays a walkthrough path the way a person would: it only steers the movement axes, taps
// buttons that are on screen, holds controls and reads what the game shows or logs.
class Bot {
  public:
    using Print = std::function<void(const std::string&)>;
    // The seed makes a person's unevenness (the gaps between taps of a mash) the same run to run.
    Bot(const WalkPath& path, Print print, std::uint64_t seed = 1)
        : path_(path), print_(std::move(print)), jitter_(seed) {}

    // Before each frame: works on the current step.
    void BeforeFrame(platform::Engine& engine);
    // Every log line the game writes, in order.
    void OnLog(std::string_view line) { log_.emplace_back(line); }

    bool Done() const { return index_ >= path_.steps.size(); }
    // The player was away from the steps (paused, looked round): the current step starts over,
    // with its whole time to try again.
    void RestartStep() { begun_ = false; }
    // A look that failed (a text, a screen, a log line, a fill the player did not see because they
    // went their own way) is let go and the walk goes on; false when the failed step was no look.
    bool OverlookFailedLook();
    // How many steps are finished.
    std::size_t stepIndex() const { return index_; }
    bool Failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

  private:
    bool Step(platform::Engine& engine, const WalkStep& step, double elapsed);
    void Finish();
    // Mini-game steps: the pointer on the UI and the aim.
    bool MiniGameStep(platform::Engine& engine, const WalkStep& step, double elapsed);
    // Mash: one tap when its time has come; true once the game has logged the step's line.
    bool Mash(platform::Engine& engine, const WalkStep& step);
    bool Logged(const std::string& line);

    const WalkPath& path_;
    Print print_;
    std::size_t index_ = 0;
    bool begun_ = false;
    double stepStart_ = 0;
    std::vector<std::string> log_;
    std::size_t logCursor_ = 0;  // lines before it were matched by earlier expectations
    std::string failure_;
    // The bot's finger, on the reference canvas; a drag moves it over several frames.
    platform::UiPointer pointer_;
    int dragFrame_ = 0;
    float dragFrom_[2] = {0, 0};
    float dragTo_[2] = {0, 0};
    bool rode_ = false;  // the current driveTo step has had a vehicle to steer
    std::mt19937_64 jitter_;
    double nextTap_ = -1;  // real time of the mash's next tap; -1 before its first
};

}  // namespace campus
