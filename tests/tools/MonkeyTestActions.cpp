// Waiting out the clock or the hunger, as the monkey does it: the bar that runs runs out at the next
// step and the level fails; a bar the level does not run is left alone.
#include <gtest/gtest.h>

#include "LevelSceneBuilder.h"
#include "MonkeyActions.h"
#include "core/Log.h"

namespace {

using RunOut = campus::MonkeyActions::RunOut;

struct RunOutCase {
    const char* what;
    bool timer, hunger;
    RunOut out;
    bool fails;
};

const RunOutCase kRunOutCases[] = {
    {"the clock of a timed level", true, false, RunOut::Clock, true},
    {"the hunger of a hungry level", false, true, RunOut::Hunger, true},
    {"the clock of a level without one", false, true, RunOut::Clock, false},
    {"the hunger of a level without it", true, false, RunOut::Hunger, false},
};

class MonkeyActionsRunOut : public testing_support::LevelSceneFixture,
                            public ::testing::WithParamInterface<RunOutCase> {};

TEST_P(MonkeyActionsRunOut, TheBarThatRunsRunsOutAndTheLevelFails) {
    const RunOutCase& c = GetParam();
    testing_support::LevelSceneOptions options;
    options.timer = c.timer;
    options.hunger = c.hunger;
    options.time = 600;
    Build(options);
    RunToGameStart();
    EXPECT_EQ(campus::MonkeyActions::Running(engine(), c.out), c.fails);
    EXPECT_EQ(campus::MonkeyActions::Exhaust(engine(), c.out), c.fails);
    const std::size_t before = platform::Log::Count("GameOver");
    Frames(3);
    EXPECT_EQ(platform::Log::Count("GameOver") > before, c.fails);
    EXPECT_FALSE(campus::MonkeyActions::Running(engine(), c.out)) << "a bar stops once it is out";
}

INSTANTIATE_TEST_SUITE_P(Table, MonkeyActionsRunOut, ::testing::ValuesIn(kRunOutCases),
                         [](const ::testing::TestParamInfo<RunOutCase>& info) {
                             return std::string(info.param.out == RunOut::Clock ? "Clock" : "Hunger") +
                                    (info.param.fails ? "RunsOut" : "NotRun");
                         });

}  // namespace
