#include "HudWatcher.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "screens/GameCompleteScript.h"
#include "screens/GamePlayUIManager.h"
#include "screens/LoadingScript.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace campus {
namespace {

bool On(const platform::SceneObject* o) {
    return o && o->ActiveInHierarchy();
}

// The text itself, not a copy: a frame in which nothing changes must not allocate.
const std::string& FirstChildText(const platform::SceneObject* o) {
    static const std::string kNone;
    const auto* t = game::GamePlayUIManager::FirstChildText(o);
    return t ? t->text : kNone;
}

}  // namespace

bool HudWatcher::Changed(bool now, bool& was) {
    if (now == was) return false;
    was = now;
    return true;
}

void HudWatcher::Poll(const platform::Engine& engine) {
    const auto* gm = game::GamePlayManager::instance(engine);
    const auto* hud = gm ? dynamic_cast<const game::GamePlayUIManager*>(gm->_UIManager) : nullptr;
    if (hud != hud_) {
        // A new scene: everything starts hidden again.
        hud_ = hud;
        seen_ = Seen{};
    }
    if (!hud) return;
    Seen& s = seen_;

    // The objective is reported whole, once its typing has finished and it closes.
    const bool objectiveOn = On(hud->_ObjectiveScreen);
    if (objectiveOn && hud->_ObjectiveText && s.objective != hud->_ObjectiveText->text) {
        // Room for all the text will hold (it is reserved for the whole statement), so that copying
        // it while it is typed does not reallocate each time it grows.
        const std::string& text = hud->_ObjectiveText->text;
        s.objective.reserve(text.capacity());
        s.objective = text;
    }
    if (Changed(objectiveOn, s.objectiveOn) && !objectiveOn) print_("Objective: " + s.objective);

    if (const std::string& task = FirstChildText(hud->_CurrentTaskUI); task != s.task) {
        s.task = task;
        if (!task.empty()) print_("Task: " + task);
    }

    const bool noteOn = On(hud->_Notification);
    const std::string& note = FirstChildText(hud->_Notification);
    if (noteOn && (!s.notificationOn || note != s.notification)) print_("Notification: " + note);
    s.notificationOn = noteOn;
    if (note != s.notification) s.notification = note;

    if (hud->_FadePanel) {
        const float a = hud->_FadePanel->color.a;
        const int dir = a > s.lastAlpha ? 1 : (a < s.lastAlpha ? -1 : s.fadeDirection);
        if (dir != s.fadeDirection) print_(dir > 0 ? "Fade to black" : "Fade in");
        s.fadeDirection = dir;
        s.lastAlpha = a;
    }

    // Lines are built only when something changes.
    if (Changed(On(hud->_PauseScreen), s.pauseOn))
        print_(s.pauseOn ? "Pause screen shown" : "Pause screen closed");
    if (Changed(On(hud->_HintsScreen), s.hintOn) && s.hintOn)
        print_("Hint: " + (hud->_HintsText ? hud->_HintsText->text : std::string()));
    if (Changed(On(hud->_LoadingScreen), s.loadingOn) && s.loadingOn) {
        print_("Loading screen shown");
        // The tip the loading screen picked, as the player reads it.
        const auto* loading = hud->_LoadingScreen->GetComponent<game::LoadingScript>();
        if (loading && loading->tipText && !loading->tipText->text.empty()) print_(loading->tipText->text);
    }
    if (Changed(On(hud->_GameOverScreen), s.failOn) && s.failOn) {
        print_("Fail screen shown");
        failShown_ = true;
    }
    if (Changed(On(hud->_GameCompleteScreen), s.completeOn) && s.completeOn)
        s.rewardReportIn = 1;  // the screen pays before its first frame
    if (s.rewardReportIn >= 0 && s.rewardReportIn-- == 0) {
        const auto* screen = hud->_GameCompleteScreen
                                 ? hud->_GameCompleteScreen->GetComponent<game::GameCompleteScript>()
                                 : nullptr;
        std::string line = "Completion screen shown";
        if (screen) {
            line += ": reward " +
                    (screen->_CoinsRewardText ? screen->_CoinsRewardText->text
                                              : std::to_string(screen->_RewardCoins)) +
                    " coins, " +
                    (screen->_TrophiesRewardText ? screen->_TrophiesRewardText->text
                                                 : std::to_string(screen->_RewardTrophies)) +
                    " trophies";
        }
        print_(line);
        completionShown_ = true;
    }
}

}  // namespace campus
