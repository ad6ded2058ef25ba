/*
 * Keeps one level run moving through its phases. Each transition method decides from the current
 * phase whether it is allowed and passes that verdict to Move, which alone writes the phase and
 * logs refusals. A win needs Start, BeginCompletion and FinishCompletion in that order.
 */
#include "mission/LevelState.h"

#include <string>

#include "core/Log.h"

namespace game {

std::string_view LevelPhaseName(LevelPhase phase) {
    switch (phase) {
        case LevelPhase::Intro:
            return "intro";
        case LevelPhase::Playing:
            return "playing";
        case LevelPhase::Paused:
            return "paused";
        case LevelPhase::Failed:
            return "failed";
        case LevelPhase::Completing:
            return "completing";
        case LevelPhase::Completed:
            return "completed";
        case LevelPhase::Leaving:
            return "leaving";
    }
    // Reached only by a value that is none of the enumerators, since each of them returns above.
    return "?";
}

std::string_view FailCauseName(FailCause cause) {
    switch (cause) {
        case FailCause::None:
            return "none";
        case FailCause::TimeUp:
            return "time up";
        case FailCause::Hunger:
            return "hunger";
        case FailCause::Caught:
            return "caught";
        case FailCause::Other:
            return "other";
    }
    return "?";
}

bool LevelState::Move(LevelPhase to, bool allowed, std::string_view what) {
    if (!allowed) {
        platform::Log::Info("LevelState: " + std::string(what) + " refused while " +
                            std::string(LevelPhaseName(phase_)));
        return false;
    }
    phase_ = to;
    return true;
}

bool LevelState::Start() {
    return Move(LevelPhase::Playing, phase_ == LevelPhase::Intro, "start");
}

bool LevelState::Pause() {
    // Read before Move overwrites phase_. A refused second pause leaves held_ alone, so Playing,
    // Pause, Pause, Resume still ends in Playing.
    const LevelPhase from = phase_;
    if (!Move(LevelPhase::Paused, from == LevelPhase::Intro || from == LevelPhase::Playing, "pause"))
        return false;
    held_ = from;
    return true;
}

bool LevelState::Resume() {
    return Move(held_, phase_ == LevelPhase::Paused, "resume");
}

bool LevelState::Fail(FailCause cause) {
    // Completing is not in this list, so a clock that runs out after the win has begun cannot turn
    // it into a loss.
    const bool open =
        phase_ == LevelPhase::Intro || phase_ == LevelPhase::Playing || phase_ == LevelPhase::Paused;
    if (!Move(LevelPhase::Failed, open, "fail")) return false;
    cause_ = cause;
    return true;
}

bool LevelState::BeginCompletion() {
    return Move(LevelPhase::Completing, phase_ == LevelPhase::Playing, "complete");
}

bool LevelState::FinishCompletion() {
    return Move(LevelPhase::Completed, phase_ == LevelPhase::Completing, "finish the completion");
}

bool LevelState::Leave() {
    // No other transition accepts Leaving as its starting phase, so there is no way back from
    // here.
    return Move(LevelPhase::Leaving, phase_ != LevelPhase::Leaving, "leave");
}

}  // namespace game
