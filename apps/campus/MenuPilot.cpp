/*
 * Walks the menus one stage at a time. Each frame deals with the privacy and daily reward panels
 * first, then tries the button the current stage needs, and the stage advances only when that tap
 * succeeds. A tap that finds nothing changes no stage, so the next frame tries again. With a
 * target, the same stages run through a separate routine that takes its buttons from the target
 * instead of the stored progress.
 */
#include "MenuPilot.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "progress/PrefsHandler.h"
#include "ui/Button.h"

namespace campus {
namespace {
const char* const kModePanels[] = {"Freshman", "Sophomore", "JuniorYear", "SeniorYear"};

bool Shows(platform::Engine& engine, const std::string& path) {
    const platform::SceneObject* o = engine.Find(path);
    return o && o->ActiveInHierarchy();
}
}  // namespace

bool TapButton(platform::Engine& engine, const std::string& path,
               const std::function<void(const std::string&)>& say) {
    platform::SceneObject* o = engine.Find(path);
    auto* button = o ? o->GetComponent<platform::Button>() : nullptr;
    if (!button || !o->ActiveInHierarchy() || !button->interactable) return false;
    if (say) say("Bot: tap " + path);
    return button->Click();
}

bool MenuPilot::Tap(platform::Engine& engine, const std::string& path) {
    // Recorded before the attempt, so a button that never becomes tappable is still the one named
    // by waitingFor().
    waitingFor_ = path;
    return TapButton(engine, path, print_);
}

void MenuPilot::BeforeFrame(platform::Engine& engine) {
    if (Done()) return;
    // An open panel takes the whole frame even when its button could not be tapped, so no stage
    // taps a button behind it.
    if (Shows(engine, "Splash/PrivacyPolicyPanel")) {
        Tap(engine, "Splash/PrivacyPolicyPanel/AcceptBtn");
        return;
    }
    if (Shows(engine, "DailyRewards/Panel")) {
        Tap(engine, target_ ? "DailyRewards/Panel/CloseBtn" : "DailyRewards/Panel/ClaimBtn");
        return;
    }
    if (target_) {
        TowardsTarget(engine);
        return;
    }
    int mode = game::PrefsHandler::CurrentMode();
    // The Levels stage indexes kModePanels with this value, so anything outside 0 to 3 must be
    // replaced first.
    if (mode < 0 || mode > 3 || !game::PrefsHandler::IsModeUnlocked(mode)) mode = 0;
    switch (stage_) {
        case Stage::Menu:
            if (Tap(engine, "MainMenu/PlayBtn")) stage_ = Stage::Modes;
            break;
        case Stage::Modes:
            if (Tap(engine, "ModeSelection/Mode" + std::to_string(mode))) stage_ = Stage::Levels;
            break;
        case Stage::Levels: {
            // Button numbers start at 1 and end at 5: a stored 0 taps Level1 and a stored 7 taps
            // Level5.
            const int level = std::clamp(game::PrefsHandler::UnlockLevelOfMode(mode), 1, 5);
            if (Tap(engine,
                    std::string("LevelSelection/") + kModePanels[mode] + "/Level" + std::to_string(level)))
                stage_ = Stage::Done;
            break;
        }
        case Stage::Done:
            break;
    }
}

// ---- the whole game ----
void MenuPilot::TowardsTarget(platform::Engine& engine) {
    const MenuTarget& t = *target_;
    switch (stage_) {
        case Stage::Menu:
            if (Tap(engine, "MainMenu/PlayBtn")) stage_ = Stage::Modes;
            break;
        case Stage::Modes: {
            // The Fight Club's entry sits under every mode's levels: any open mode leads there.
            const int mode = t.fightClub ? 0 : t.mode;
            const std::string button = "ModeSelection/Mode" + std::to_string(mode);
            if (Shows(engine, button + "/Lock")) {
                // A locked year is bought with a video, as the lock offers.
                if (!modeBought_ && Tap(engine, button + "/Lock")) modeBought_ = true;
                // The frame ends here while the lock shows, and the flag keeps the lock from being
                // tapped twice; once it is hidden, the mode's own button is tapped.
                return;
            }
            if (Tap(engine, button)) stage_ = Stage::Levels;
            break;
        }
        case Stage::Levels: {
            std::string button;
            if (t.fightClub) {
                // Only once its lock is gone, as a player would see it open.
                if (Shows(engine, "LevelSelection/FightClub/Lock")) {
                    waitingFor_ = "LevelSelection/FightClub without its lock";
                    return;
                }
                button = t.level == 0 ? "LevelSelection/FightClub/RoundsBtn"
                                      : "LevelSelection/FightClub/SurvivalBtn";
            } else {
                // Target levels count from 0 and button names from 1, so level 2 taps Level3.
                button = "LevelSelection/" + game::PrefsHandler::GetModeName(t.mode) + "/Level" +
                         std::to_string(t.level + 1);
            }
            if (Tap(engine, button)) stage_ = Stage::Done;
            break;
        }
        case Stage::Done:
            break;
    }
}
// ---- end of the whole game ----

}  // namespace campus
