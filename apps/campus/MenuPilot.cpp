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

bool MenuPilot::Tap(platform::Engine& engine, const std::string& path) {
    platform::SceneObject* o = engine.Find(path);
    auto* button = o ? o->GetComponent<platform::Button>() : nullptr;
    if (!button || !o->ActiveInHierarchy() || !button->interactable) return false;
    print_("Bot: tap " + path);
    return button->Click();
}

void MenuPilot::BeforeFrame(platform::Engine& engine) {
    if (Done()) return;
    if (Shows(engine, "Splash/PrivacyPolicyPanel")) {
        Tap(engine, "Splash/PrivacyPolicyPanel/AcceptBtn");
        return;
    }
    if (Shows(engine, "DailyRewards/Panel")) {
        Tap(engine, "DailyRewards/Panel/ClaimBtn");
        return;
    }
    int mode = game::PrefsHandler::CurrentMode();
    if (mode < 0 || mode > 3 || !game::PrefsHandler::IsModeUnlocked(mode)) mode = 0;
    switch (stage_) {
        case Stage::Menu:
            if (Tap(engine, "MainMenu/PlayBtn")) stage_ = Stage::Modes;
            break;
        case Stage::Modes:
            if (Tap(engine, "ModeSelection/Mode" + std::to_string(mode))) stage_ = Stage::Levels;
            break;
        case Stage::Levels: {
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

}  // namespace campus
