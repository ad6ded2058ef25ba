#pragma once
#include <functional>
#include <optional>
#include <string>

namespace platform {
class Engine;
}

namespace campus {

// Taps the button at `path` as a finger would: only while it is on screen and interactable; `say`
// hears "Bot: tap PATH" just before the tap. False when there was nothing to tap.
bool TapButton(platform::Engine& engine, const std::string& path,
               const std::function<void(const std::string&)>& say = {});

// A place the pilot opens as a player taps it: a school-year level, or a Fight Club variant.
struct MenuTarget {
    int mode = 0;   // school-year mode; ignored for the Fight Club
    int level = 0;  // level index, or the Fight Club variant
    bool fightClub = false;
};

// The autoplay's way from the splash to a level, as a player would tap it: accepts the privacy
// policy, claims the daily reward when it is offered, and opens the highest open level of the
// current mode (mode 0 when the stored one is locked). Done once the level's loading begins.
// With a target it opens that place instead, buying a locked mode with a video first, and closes
// the daily reward unclaimed, so the balance moves only by what the levels pay.
class MenuPilot {
  public:
    using Print = std::function<void(const std::string&)>;
    explicit MenuPilot(Print print) : print_(std::move(print)) {}
    MenuPilot(Print print, MenuTarget target) : print_(std::move(print)), target_(target) {}

    void BeforeFrame(platform::Engine& engine);
    bool Done() const { return stage_ == Stage::Done; }
    // What the pilot is waiting to tap, for a message when it never comes.
    const std::string& waitingFor() const { return waitingFor_; }
    // The target's year was locked and has been bought with a video.
    bool boughtMode() const { return modeBought_; }

  private:
    enum class Stage { Menu, Modes, Levels, Done };
    bool Tap(platform::Engine& engine, const std::string& path);
    void TowardsTarget(platform::Engine& engine);
    Print print_;
    Stage stage_ = Stage::Menu;
    std::optional<MenuTarget> target_;
    std::string waitingFor_;
    bool modeBought_ = false;  // the mode's unlock video has been asked for
};

}  // namespace campus
