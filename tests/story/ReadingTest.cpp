// How conversation lines read: the typing speed, auto-advance's hold and the conversation history.
#include <gtest/gtest.h>

#include "StoryFixture.h"
#include "core/Component.h"
#include "core/Log.h"
#include "progress/PrefsHandler.h"
#include "progress/ReadingOptions.h"
#include "story/ConversationHistory.h"
#include "story/DialogueLine.h"

namespace story_test {
namespace {

using game::ReadingOptions;

constexpr double kFrame = 0.021;  // a wait ends in the first frame at or past its time

struct Host : platform::Component {};

class ReadingTest : public StoryFixture {
  protected:
    // The characters shown in `text`.
    static std::size_t Shown(const platform::Text& text) {
        return game::DialogueLine::CharacterCount(text.text);
    }
};

// The k-th character shows k / speed seconds after the typing starts, however the frames fall:
// at 20 characters a second a 40-character line is whole at 2.0 s and not at 1.9 s.
TEST_F(ReadingTest, TextSpeedShowsEachCharacterOnItsSchedule) {
    const std::string line = "二十个汉字加二十个拉丁字母一共四十个字。abcdefghijklmnopqrst";
    ASSERT_EQ(game::DialogueLine::CharacterCount(line), 40u);
    const struct {
        int speed;
        double frame;
        double at;
        std::size_t shown;
    } cases[] = {
        {20, 0.02, 1.9, 38},
        {20, 0.02, 2.0, 40},
        {20, 0.03, 1.9, 38},
        {20, 0.03, 2.01, 40},
        {40, 0.02, 0.5, 20},
        {40, 0.1, 0.9, 36},
        {ReadingOptions::kInstant, 0.02, 0.0, 40},
        // The game's own rule: a character a frame.
        {ReadingOptions::kPerFrame, 0.02, 0.2, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + ", frames of " + std::to_string(c.frame) +
                     " s, at " + std::to_string(c.at) + " s");
        frameTime = c.frame;
        platform::SceneObject& o = engine().CreateObject("Typer");
        Host& host = o.AddComponent<Host>();
        platform::Text& box = o.AddComponent<platform::Text>();
        const double start = clock().time;
        host.StartRoutine(game::DialogueLine::Type(&box, line, c.speed));
        while (clock().time < start + c.at - 1e-6) Frame();
        EXPECT_EQ(Shown(box), c.shown);
        engine().Destroy(o);
        Frame();
    }
}

// Auto-advance holds a line for the longer of its length rule and its voice clip; off, the line
// keeps its authored hold.
TEST_F(ReadingTest, AutoAdvanceWaitsTheLongerOfTheLengthRuleAndTheVoice) {
    const struct {
        bool autoAdvance;
        std::size_t characters;
        double authored, clip, hold;
    } cases[] = {
        {false, 40, 0.5, 6.0, 0.5},
        {true, 40, 0.5, 0.0, ReadingOptions::kHoldBase + 40 * ReadingOptions::kHoldPerCharacter},
        {true, 40, 0.5, 1.0, ReadingOptions::kHoldBase + 40 * ReadingOptions::kHoldPerCharacter},
        {true, 4, 0.5, 6.0, 6.0},
    };
    for (const auto& c : cases) {
        ReadingOptions o;
        o.autoAdvance = c.autoAdvance;
        EXPECT_DOUBLE_EQ(o.HoldAfter(c.characters, c.authored, c.clip), c.hold)
            << c.characters << " characters, clip " << c.clip;
    }

    // In a conversation point: the second line starts the hold plus the gap after the first is typed.
    BuildStory();
    RunToGameStart();
    ReadingOptions reading;
    reading.autoAdvance = true;
    reading.textSpeed = ReadingOptions::kInstant;
    game::PrefsHandler::Reading(reading);
    game::DialoguesPoint& point = Point({{"你好", 0.2f, 0, 0}, {"再见", 0.2f, 1, 0}}, false);
    point.dialoguesData[0].dialogueClip = Clip("long", 5.0f);
    point.StartDialogues();
    ASSERT_TRUE(RunUntil([&] { return Box(0).text == "你好"; }));
    const double typed = Now();
    ASSERT_TRUE(RunUntil([&] { return Box(1).text == "再见"; }));
    EXPECT_NEAR(Now() - typed, 5.0 + point.oneDialogueEndWait, kFrame);
}

// The history holds the lines as they were said, with who said them; a skipped conversation's
// lines that were never shown are not in it.
TEST_F(ReadingTest, TheHistoryHoldsTheSaidLinesInOrderAndNoUnsaidOnes) {
    BuildStory();
    auto& history = scene.hud->_DialoguesScreen->AddComponent<game::ConversationHistory>();
    participants[0].name = "@people.friend";
    participants[1].name = "@people.teacher";
    RunToGameStart();
    game::DialoguesPoint& first = Point({{"第一句", 0.5f, 0}, {"第二句", 0.5f, 1}}, false);
    first.StartDialogues();
    ASSERT_TRUE(RunUntil([&] { return !first.Owner().activeSelf(); }));
    game::DialoguesPoint& skipped =
        Point({{"第三句", 0.5f, 1}, {"不会说的一句", 0.5f, 0}, {"最后一句", 0.5f, 1}}, true);
    skipped.StartDialogues();
    ASSERT_TRUE(RunUntil([&] { return Box(1).text == "第三句"; }));
    ASSERT_TRUE(skipped.Skip());
    ASSERT_TRUE(RunUntil([&] { return !skipped.Owner().activeSelf(); }));
    RunSeconds(3);

    std::vector<std::string> said, speakers;
    for (const auto& s : history.Lines()) {
        said.push_back(s.line);
        speakers.push_back(s.speaker);
    }
    EXPECT_EQ(said, (std::vector<std::string>{"第一句", "第二句", "第三句"}));
    EXPECT_EQ(speakers, (std::vector<std::string>{"@people.friend", "@people.teacher", "@people.teacher"}));
    EXPECT_EQ(history.Lines()[0].portrait, participants[0].characterSprite);
}

}  // namespace
}  // namespace story_test
