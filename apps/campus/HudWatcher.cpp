#include "HudWatcher.h"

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

std::string FirstChildText(const platform::SceneObject* o) {
    const auto* t = game::GamePlayUIManager::FirstChildText(o);
    return t ? t->text : std::string{};
}

}  // namespace

void HudWatcher::Watch(bool now, bool& was, const std::string& on, const std::string& off) {
    if (now == was) return;
    was = now;
    const std::string& line = now ? on : off;
    if (!line.empty()) print_(line);
}

void HudWatcher::Poll() {
    const auto* gm = game::GamePlayManager::instance;
    const game::GamePlayUIManager* hud = gm ? gm->_UIManager : nullptr;
    if (hud != hud_) {
        // A new scene: everything starts hidden again.
        hud_ = hud;
        seen_ = Seen{};
    }
    if (!hud) return;
    Seen& s = seen_;

    // The objective is reported whole, once its typing has finished and it closes.
    if (On(hud->_ObjectiveScreen) && hud->_ObjectiveText) s.objective = hud->_ObjectiveText->text;
    Watch(On(hud->_ObjectiveScreen), s.objectiveOn, "", "Objective: " + s.objective);

    if (auto task = FirstChildText(hud->_CurrentTaskUI); task != s.task) {
        s.task = task;
        if (!task.empty()) print_("Task: " + task);
    }

    const bool noteOn = On(hud->_Notification);
    const std::string note = FirstChildText(hud->_Notification);
    if (noteOn && (!s.notificationOn || note != s.notification)) print_("Notification: " + note);
    s.notificationOn = noteOn;
    s.notification = note;

    if (hud->_FadePanel) {
        const float a = hud->_FadePanel->color.a;
        const int dir = a > s.lastAlpha ? 1 : (a < s.lastAlpha ? -1 : s.fadeDirection);
        if (dir != s.fadeDirection) print_(dir > 0 ? "Fade to black" : "Fade in");
        s.fadeDirection = dir;
        s.lastAlpha = a;
    }

    Watch(On(hud->_PauseScreen), s.pauseOn, "Pause screen shown", "Pause screen closed");
    Watch(On(hud->_HintsScreen), s.hintOn, "Hint: " + (hud->_HintsText ? hud->_HintsText->text : ""), "");
    const bool wasLoading = s.loadingOn;
    Watch(On(hud->_LoadingScreen), s.loadingOn, "Loading screen shown", "");
    if (s.loadingOn && !wasLoading) {
        const auto* loading = hud->_LoadingScreen->GetComponent<game::LoadingScript>();
        if (loading && loading->tipText && !loading->tipText->text.empty()) print_(loading->tipText->text);
    }
    const bool wasFail = s.failOn;
    Watch(On(hud->_GameOverScreen), s.failOn, "Fail screen shown", "");
    if (s.failOn && !wasFail) failShown_ = true;
    const bool wasComplete = s.completeOn;
    Watch(On(hud->_GameCompleteScreen), s.completeOn, "", "");
    if (s.completeOn && !wasComplete) s.rewardReportIn = 1;  // the screen pays before its first frame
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
