/*
 * Turns the state of the current match into printed lines by comparing it, once a frame, with what
 * the last Poll stored in seen_. The counts and flags in seen_ start over with a new match
 * controller, while failShown_ and completionShown_ stay set once a screen has shown. Without a
 * match or its UI manager, Poll returns early and leaves the stored state as it is.
 */
#include "FightClubWatcher.h"

#include "activities/fightclub/FightClubUIManager.h"
#include "activities/fightclub/KarateManager.h"
#include "activities/fightclub/KarateMatchCompleteScript.h"
#include "core/Engine.h"
#include "core/SceneObject.h"

namespace campus {
namespace {

bool On(const platform::SceneObject* o) {
    return o && o->ActiveInHierarchy();
}

// Records `now` in `was`; true when it differs.
bool Changed(bool now, bool& was) {
    // Writing `was` here is what makes a change count once: the next poll with the same state
    // returns false.
    if (now == was) return false;
    was = now;
    return true;
}

}  // namespace

void FightClubWatcher::Poll(const platform::Engine& engine) {
    const game::KarateManager* match = game::KarateManager::Instance(engine);
    if (!match) return;
    if (seen_.match != match) seen_ = Seen{match};
    Seen& s = seen_;
    if (match->girl1Wins != s.playerWins || match->girl2Wins != s.opponentWins) {
        s.playerWins = match->girl1Wins;
        s.opponentWins = match->girl2Wins;
        print_("Rounds won: player " + std::to_string(s.playerWins) + ", opponent " +
               std::to_string(s.opponentWins));
    }
    const game::FightClubUIManager* ui = match->uiManager;
    if (!ui) return;
    if (Changed(On(ui->pauseScreen), s.pauseOn))
        print_(s.pauseOn ? "Pause screen shown" : "Pause screen hidden");
    if (Changed(On(ui->loadingScreen), s.loadingOn) && s.loadingOn) print_("Loading screen shown");
    if (Changed(On(ui->gameOverScreen), s.failOn) && s.failOn) {
        failShown_ = true;
        print_("Game over screen shown");
    }
    if (Changed(On(ui->gameCompleteScreen), s.completeOn) && s.completeOn) {
        completionShown_ = true;
        s.rewardReportIn = 1;  // the payout happens on the screen's first frame
    }
    // Set to 1 above, the counter drops to 0 in the same poll, so the line is printed in the next
    // one, when the reward has been paid; it then rests at -1.
    if (s.rewardReportIn >= 0 && s.rewardReportIn-- == 0 && ui->gameCompleteScreen) {
        const auto* screen = ui->gameCompleteScreen->GetComponent<game::KarateMatchCompleteScript>();
        print_("Complete screen shown" +
               (screen ? ": reward " + std::to_string(screen->_RewardCoins) + " coins, " +
                             std::to_string(screen->_RewardTrophies) + " trophies"
                       : std::string()));
    }
}

}  // namespace campus
