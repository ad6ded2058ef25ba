/*
 * Takes a fresh LevelState through a table of short histories and checks the last step of each:
 * whether it is taken, which phase follows and what is logged. The steps are shared constants that
 * pair a name with a call on the state, so a row reads as a list of moves. The name is used twice,
 * in the failure trace and in the refusal line looked up in the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/Log.h"
#include "mission/LevelState.h"

namespace {

using game::LevelPhase;
using game::LevelState;

using Transition = std::function<bool(LevelState&)>;

// The name is part of the expected log text, so it has to match the words LevelState logs when it
// refuses that step.
struct Step {
    const char* name;
    Transition go;
};

const Step kStart{"start", [](LevelState& s) { return s.Start(); }};
const Step kPause{"pause", [](LevelState& s) { return s.Pause(); }};
const Step kResume{"resume", [](LevelState& s) { return s.Resume(); }};
const Step kFail{"fail", [](LevelState& s) { return s.Fail(); }};
const Step kComplete{"complete", [](LevelState& s) { return s.BeginCompletion(); }};
const Step kFinish{"finish the completion", [](LevelState& s) { return s.FinishCompletion(); }};
const Step kLeave{"leave", [](LevelState& s) { return s.Leave(); }};

class LevelStateTest : public testing_support::EngineFixture {};

// From the state the steps before reach, the last step is taken or refused; a refusal leaves the
// state as it was and says so in one log line.
TEST_F(LevelStateTest, EachTransitionIsTakenOnlyFromTheStatesItFits) {
    // An empty list of steps before means the last step is tried on a fresh state, which is in
    // Intro.
    struct Case {
        std::vector<Step> before;
        Step last;
        bool taken;
        LevelPhase after;
    };
    // Resume goes back to the phase that was paused: pausing a fresh level and resuming gives
    // Intro, while start, pause, resume gives Playing.
    const std::vector<Case> cases = {
        {{}, kStart, true, LevelPhase::Playing},
        {{}, kPause, true, LevelPhase::Paused},  // the objective still typing
        {{kPause}, kResume, true, LevelPhase::Intro},
        {{kPause}, kStart, false, LevelPhase::Paused},
        {{kPause}, kComplete, false, LevelPhase::Paused},
        {{}, kComplete, false, LevelPhase::Intro},
        {{kStart}, kStart, false, LevelPhase::Playing},
        {{kStart}, kPause, true, LevelPhase::Paused},
        {{kStart}, kResume, false, LevelPhase::Playing},
        {{kStart, kPause}, kPause, false, LevelPhase::Paused},  // Escape while paused
        {{kStart, kPause}, kResume, true, LevelPhase::Playing},
        {{kStart, kPause}, kComplete, false, LevelPhase::Paused},
        {{kStart, kPause}, kFail, true, LevelPhase::Failed},
        {{kStart}, kFail, true, LevelPhase::Failed},
        {{kStart, kFail}, kComplete, false, LevelPhase::Failed},  // the clock ran out first
        {{kStart, kFail}, kFail, false, LevelPhase::Failed},
        {{kStart, kFail}, kPause, false, LevelPhase::Failed},
        {{kStart, kFail}, kResume, false, LevelPhase::Failed},
        {{kStart}, kComplete, true, LevelPhase::Completing},
        {{kStart, kComplete}, kFail, false, LevelPhase::Completing},  // the clock in the celebration
        {{kStart, kComplete}, kComplete, false, LevelPhase::Completing},
        {{kStart, kComplete}, kPause, false, LevelPhase::Completing},
        {{kStart, kComplete}, kFinish, true, LevelPhase::Completed},
        {{kStart, kComplete, kFinish}, kFail, false, LevelPhase::Completed},
        {{kStart}, kFinish, false, LevelPhase::Playing},
        {{kStart, kFail}, kLeave, true, LevelPhase::Leaving},
        {{kStart, kPause}, kLeave, true, LevelPhase::Leaving},
        {{kLeave}, kLeave, false, LevelPhase::Leaving},
        {{kStart, kComplete, kLeave}, kFinish, false, LevelPhase::Leaving},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const Step& s : c.before) trace += std::string(s.name) + ", ";
        trace += c.last.name;
        SCOPED_TRACE(trace);
        LevelState state;
        // The steps before must all be taken themselves. A refused one ends the test, since the
        // last step would then be judged from the wrong phase.
        for (const Step& s : c.before) ASSERT_TRUE(s.go(state)) << s.name;
        // Two rows can expect the same text, as with completing while Paused, so refusals logged
        // by earlier rows are dropped before counting.
        platform::Log::Clear();
        EXPECT_EQ(c.last.go(state), c.taken);
        EXPECT_EQ(state.Phase(), c.after);
        // A refusal leaves the phase alone, so the phase expected afterwards is also the one the
        // log line names. For a taken step the text names Intro and must not appear.
        const std::string refusal = "LevelState: " + std::string(c.last.name) + " refused while " +
                                    std::string(game::LevelPhaseName(c.taken ? LevelPhase::Intro : c.after));
        EXPECT_EQ(platform::Log::Count(refusal), c.taken ? 0u : 1u) << refusal;
    }
}

}  // namespace
