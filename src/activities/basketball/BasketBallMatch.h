#pragma once
#include "core/Routine.h"
#include "mission/LevelActivity.h"
#include "reflect/Authored.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

namespace game {

// The score keeper of a basketball shoot-out, on the level object: counts attempts and goals and,
// once the attempts are used up, pays trophies per goal and completes the level.
class BasketBallMatch : public LevelActivity {
  public:
    bool isAttempsCompleted = false;
    bool matchEndFlag = false;  // the match end has begun
    int noOfAttemps = 10;
    int rewardTrophiesPerGoal = 10;
    int goalCount = 0;
    int currentAttempNo = 0;
    platform::SceneObject* completePopUp = nullptr;
    platform::Text* rewardText = nullptr;
    platform::Text* attempsRemainingText = nullptr;
    platform::Text* goalsCounterText = nullptr;
    platform::SceneObject* matchCanvas = nullptr;

    // Bound to the hoop's goal trigger.
    void Goal();
    void AttempCounter();
    // Timed: pays the goals so far, shows the result, then completes the level.
    void EndMatch();

    // The match screen closes on failure and pause, and reopens on resume only if it was open at
    // the pause: not before the match is shown, nor after it has ended.
    platform::SceneObject* ActivityScreen() const override { return matchCanvas; }

    static void Describe(platform::TypeBuilder<BasketBallMatch>& t);

    static constexpr double kResultTime = 2.0;

  private:
    platform::Routine MatchEnd();

    // The end runs once: a second call (the last shot after an authored EndMatch) would pay again.
    bool endStarted_ = false;
};

}  // namespace game
