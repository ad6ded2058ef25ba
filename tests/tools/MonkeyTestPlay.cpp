// A monkey play is the seed's: played again it is the same frame for frame, and a fork is the same
// play up to the screen change where its clock runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Content.h"
#include "Monkey.h"
#include "MonkeyPlay.h"

namespace {

// Plays campus levels by seed and compares the results of separate plays. SetUp reads the level
// list afresh for each test, Level picks one entry by its label, and Config turns that entry and a
// seed into the settings handed to PlayMonkey. The tests then check the list against the level
// table, two plays of one seed against each other, and a forked play against the plain one it
// branches from.
class MonkeyPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        levels = campus::MonkeyLevels(campus::ReadLevelTable(CAMPUS_CONTENT_DIR), CAMPUS_CONTENT_DIR);
    }

    // The reference points into levels, and Config stores its address, so levels must not be
    // changed while a config made from it is in use.
    const campus::MonkeyLevel& Level(const std::string& label) const {
        const auto it = std::find_if(levels.begin(), levels.end(),
                                     [&](const campus::MonkeyLevel& l) { return l.label == label; });
        if (it == levels.end()) throw std::runtime_error("no level " + label);
        return *it;
    }
    campus::MonkeyPlayConfig Config(const campus::MonkeyLevel& level, std::uint64_t seed) const {
        campus::MonkeyPlayConfig config;
        config.contentDir = CAMPUS_CONTENT_DIR;
        config.level = &level;
        config.seed = seed;
        config.keepLines = true;
        return config;
    }

    std::vector<campus::MonkeyLevel> levels;
};

TEST_F(MonkeyPlayTest, EveryLevelOfEveryYearAndBothFightClubVariantsArePlayed) {
    std::vector<std::string> labels;
    for (const campus::MonkeyLevel& l : levels) labels.push_back(l.label);
    for (const char* label :
         {"Freshman 1", "Sophomore 5", "JuniorYear 3", "SeniorYear 5", "FightClub 1", "FightClub 2"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    const campus::LevelTable table = campus::ReadLevelTable(CAMPUS_CONTENT_DIR);
    // The fight club levels are counted apart from the modes, so the total starts with them and
    // the loop adds each mode's levels.
    int count = static_cast<int>(table.fightClub.size());
    for (int mode = 0; mode < table.ModeCount(); ++mode) count += table.LevelCount(mode);
    EXPECT_EQ(static_cast<int>(levels.size()), count);
}

TEST_F(MonkeyPlayTest, TheSameSeedPlaysTheSamePlay) {
    const campus::MonkeyLevel& level = Level("Freshman 2");
    const campus::MonkeyPlayResult a = campus::PlayMonkey(Config(level, 7));
    const campus::MonkeyPlayResult b = campus::PlayMonkey(Config(level, 7));
    EXPECT_GT(a.doings, 0);
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.end, b.end);
    EXPECT_EQ(a.broken, b.broken);
    EXPECT_EQ(a.lines, b.lines);
    const campus::MonkeyPlayResult other = campus::PlayMonkey(Config(level, 8));
    EXPECT_NE(a.lines, other.lines) << "another seed, other doings";
}

TEST_F(MonkeyPlayTest, AForkIsThePlayUpToItsScreenChange) {
    const campus::MonkeyLevel& level = Level("SeniorYear 1");
    campus::MonkeyPlayConfig config = Config(level, 3);
    const campus::MonkeyPlayResult plain = campus::PlayMonkey(config);
    ASSERT_TRUE(plain.timer) << "the level has a clock";
    // The fork is taken at half this count, so more than 4 puts it at screen change 2 or later: 5
    // / 2 gives 2.
    ASSERT_GT(plain.screenChanges, 4);
    config.fork =
        campus::MonkeyPlayConfig::Fork{plain.screenChanges / 2, campus::MonkeyActions::RunOut::Clock};
    const campus::MonkeyPlayResult fork = campus::PlayMonkey(config);
    const auto runsOut = std::find_if(fork.lines.begin(), fork.lines.end(), [](const std::string& line) {
        return line.find("Monkey: the clock runs out at screen change ") != std::string::npos;
    });
    ASSERT_NE(runsOut, fork.lines.end());
    const auto before = static_cast<std::size_t>(runsOut - fork.lines.begin());
    ASSERT_LE(before, plain.lines.size());
    EXPECT_TRUE(std::equal(fork.lines.begin(), runsOut, plain.lines.begin()));
    // The search starts at the clock's line, so a GameOver logged earlier would not count.
    EXPECT_NE(std::find_if(runsOut, fork.lines.end(),
                           [](const std::string& line) { return line.ends_with("] GameOver"); }),
              fork.lines.end())
        << "the level fails when its clock runs out";
}

}  // namespace
