#pragma once
#include <string_view>

namespace game {

// Where a level run stands. Intro until the objective has been shown; a pause holds the intro or
// the play and the resume goes back to the one it held; a failure or a completion is final for the
// run; leaving is the way out to another scene.
enum class LevelPhase { Intro, Playing, Paused, Failed, Completing, Completed, Leaving };

std::string_view LevelPhaseName(LevelPhase phase);

// Why a run failed, for the fail screen: the clock ran out, the hunger bar emptied, the player was
// caught, or anything else the level's content fails it for. None until a failure.
enum class FailCause { None, TimeUp, Hunger, Caught, Other };

std::string_view FailCauseName(FailCause cause);

// The one state of a level run. Every change is a method that checks the state first: a
// transition that does not fit (a completion after a failure, a second pause, a resume that is
// not from a pause) changes nothing, logs one line saying so and returns false.
class LevelState {
  public:
    LevelPhase Phase() const { return phase_; }
    FailCause Cause() const { return cause_; }

    bool Start();   // intro -> playing
    bool Pause();   // intro or playing -> paused
    bool Resume();  // paused -> what the pause held
    // Intro, playing or paused -> failed, for `cause`; a refused failure keeps the first cause.
    bool Fail(FailCause cause = FailCause::Other);
    bool BeginCompletion();   // playing -> completing
    bool FinishCompletion();  // completing -> completed
    bool Leave();             // any but leaving -> leaving

    bool IsPlaying() const { return phase_ == LevelPhase::Playing; }
    bool IsPaused() const { return phase_ == LevelPhase::Paused; }
    bool IsFailed() const { return phase_ == LevelPhase::Failed; }
    // Completing or completed: the level has been won.
    bool IsWon() const { return phase_ == LevelPhase::Completing || phase_ == LevelPhase::Completed; }
    // Failed, won or leaving: nothing of the level's play may change the outcome any more.
    bool IsOver() const { return IsFailed() || IsWon() || phase_ == LevelPhase::Leaving; }

  private:
    bool Move(LevelPhase to, bool allowed, std::string_view what);

    LevelPhase phase_ = LevelPhase::Intro;
    LevelPhase held_ = LevelPhase::Intro;  // what the pause holds
    FailCause cause_ = FailCause::None;
};

}  // namespace game
