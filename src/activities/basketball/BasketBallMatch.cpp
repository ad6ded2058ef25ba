/*
 * Keeps the score of a match and turns it into trophies. Goal and AttempCounter update the counts
 * and their texts, and the last attempt raises isAttempsCompleted, which
 * BasketBallPlayer::SetDefault reads before it calls EndMatch. EndMatch starts the MatchEnd
 * routine, which pays first, leaves the result on show and then completes the level.
 */
#include "activities/basketball/BasketBallMatch.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Wait.h"
#include "mission/GamePlayManager.h"
#include "progress/GameTexts.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "services/SoundController.h"
#include "ui/Text.h"

namespace game {

void BasketBallMatch::Goal() {
    ++goalCount;
    platform::Log::Info("Goal " + std::to_string(goalCount));
    if (goalsCounterText) goalsCounterText->Show(texts::kGoals, {{"goals", std::to_string(goalCount)}});
    if (SoundController* sound = SoundController::instance(engine())) sound->PlayPickUpSound();
}

void BasketBallMatch::AttempCounter() {
    const int n = noOfAttemps;
    const int k = currentAttempNo;
    currentAttempNo = k + 1;
    // With 10 attempts, the first call has k = 0 and shows 9 left; the tenth has k = 9, shows 0
    // and sets the flag. The match is not ended here, so the last ball can still score until the
    // shooter's reset calls EndMatch.
    if (k >= n - 1) isAttempsCompleted = true;
    if (attempsRemainingText)
        attempsRemainingText->Show(texts::kAttemptsLeft, {{"attempts", std::to_string(n - k - 1)}});
}

void BasketBallMatch::EndMatch() {
    if (endStarted_) {
        platform::Log::Info("BasketBallMatch: the match has already ended");
        return;
    }
    endStarted_ = true;
    StartRoutine(MatchEnd());
}

platform::Routine BasketBallMatch::MatchEnd() {
    // The reward is taken now: goals counted later do not change what was paid.
    const int reward = rewardTrophiesPerGoal * goalCount;
    // At 10 trophies a goal, 7 goals pay 70; no goals pay 0 and the level still completes.
    if (rewardText) rewardText->text = std::to_string(reward);
    PrefsHandler::CurrentWallet().AddTrophies(reward);
    if (completePopUp) completePopUp->SetActive(true);
    // The trophies are added before this wait, so stopping the routine during it would hold back
    // the level's completion but not the pay.
    co_await platform::Wait(kResultTime);
    if (matchCanvas) matchCanvas->SetActive(false);
    if (GamePlayManager* level = Level()) level->GameComplete(0);
}

void BasketBallMatch::Describe(platform::TypeBuilder<BasketBallMatch>& t) {
    using B = BasketBallMatch;
    t.Field("isAttempsCompleted", &B::isAttempsCompleted);
    t.Field("matchEndFlag", &B::matchEndFlag);
    // A match of no attempts could never end.
    t.Field("noOfAttemps", &B::noOfAttemps, platform::FieldBound::Positive);
    t.Field("rewardTrophiesPerGoal", &B::rewardTrophiesPerGoal, platform::FieldBound::NotNegative);
    t.Field("goalCount", &B::goalCount);
    t.Field("currentAttempNo", &B::currentAttempNo);
    t.Field("completePopUp", &B::completePopUp);
    t.Field("rewardText", &B::rewardText);
    t.Field("attempsRemainingText", &B::attempsRemainingText);
    t.Field("goalsCounterText", &B::goalsCounterText);
    t.Field("matchCanvas", &B::matchCanvas);
    t.Method<&B::Goal>("Goal");
    t.Method<&B::AttempCounter>("AttempCounter");
    t.Method<&B::EndMatch>("EndMatch");
}

}  // namespace game
