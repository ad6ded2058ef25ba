#pragma once
#include <functional>
#include <string>

namespace platform {
class Engine;
}

namespace campus {

// The autoplay's way from the splash to a level, as a player would tap it: accepts the privacy
// policy, claims the daily reward when it is offered, and opens the highest open level of the
// current mode (mode 0 when the stored one is locked). Done once the level's loading begins.
class MenuPilot {
  public:
    using Print = std::function<void(const std::string&)>;
    explicit MenuPilot(Print print) : print_(std::move(print)) {}

    void BeforeFrame(platform::Engine& engine);
    bool Done() const { return stage_ == Stage::Done; }

  private:
    enum class Stage { Menu, Modes, Levels, Done };
    bool Tap(platform::Engine& engine, const std::string& path);
    Print print_;
    Stage stage_ = Stage::Menu;
};

}  // namespace campus
