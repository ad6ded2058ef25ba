#pragma once
#include <cstddef>
#include <functional>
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
    Bot(const WalkPath& path, Print print) : path_(path), print_(std::move(print)) {}

    // Before each frame: works on the current step.
    void BeforeFrame(platform::Engine& engine);
    // Every log line the game writes, in order.
    void OnLog(std::string_view line) { log_.emplace_back(line); }

    bool Done() const { return index_ >= path_.steps.size(); }
    // How many steps are finished.
    std::size_t stepIndex() const { return index_; }
    bool Failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

  private:
    bool Step(platform::Engine& engine, const WalkStep& step, double elapsed);
    void Finish();
    // Mini-game steps: the pointer on the UI and the aim.
    bool MiniGameStep(platform::Engine& engine, const WalkStep& step, double elapsed);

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
};

}  // namespace campus
