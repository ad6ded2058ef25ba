// The monkey's rules on a bare engine: the ends of a play, what may move after a fail, the coins
// against the amounts shown, and the analytics file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LevelSceneBuilder.h"
#include "MonkeyChecks.h"
#include "analytics/Analytics.h"
#include "characters/PlayerController.h"
#include "core/SceneObject.h"
#include "device/TempFolder.h"
#include "mission/LevelBasedParams.h"
#include "progress/PrefsHandler.h"
#include "screens/GamePlayUIManager.h"
#include "store/SettingsStore.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiLayout.h"

namespace {

using platform::Analytics;
using testing::HasSubstr;

// A comma directly between digits joins them, so "1,2" reads as 12, while a comma and a space
// split: "1, 2" gives 1 and 2. A trailing comma and a leading plus are dropped, and a text without
// digits gives an empty list, not a zero.
TEST(MonkeyChecksNumbers, ReadsTheWholeNumbersOfATextAsAPlayerDoes) {
    struct Case {
        const char* text;
        std::vector<long long> numbers;
    };
    const Case cases[] = {
        {"你已经完成了你的付款 1500 Coins!", {1500}},
        {" 800", {800}},
        {"+1,000 coins", {1000}},
        {"1,2", {12}},
        {"1, 2", {1, 2}},
        {"剩余尝试次数：6 进球: 3", {6, 3}},
        {"100,", {100}},
        {"no amount", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(campus::MonkeyChecks::NumbersIn(c.text), c.numbers) << "\"" << c.text << "\"";
}

// The digits are more than a long long can hold, so no exact value is asked for. One number must
// come back and exceed 100,000,000,000; a negative or small result, as overflow could leave, would
// fail.
TEST(MonkeyChecksNumbers, AnAbsurdlyLongNumberStaysLarge) {
    const auto numbers = campus::MonkeyChecks::NumbersIn("99999999999999999999999999");
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_GT(numbers[0], 100000000000LL);
}

// One step of a play as the checks see it after a frame.
enum class Event { Start, Fail, Complete, FailScreen, CompletionScreen, CompleteLogged, Reward, Unlock };

// Feeds a list of events to one checker and reports the first rule that breaks. Some events go
// through the engine's analytics or the stored progress, others straight to the checker or into
// what it is told is on screen.
class MonkeyChecksFixture : public testing_support::EngineFixture {
  protected:
    // Plays the events one frame each; the rule broken (empty when all held) and at which event.
    std::pair<std::string, int> Play(const std::vector<Event>& events) {
        // The checker and the screen flags are new for each play. The engine is not, so the test
        // has to clear what a play leaves in it.
        campus::MonkeyChecks checks(false);
        campus::MonkeyChecks::Seen seen;
        for (int i = 0; i < static_cast<int>(events.size()); ++i) {
            switch (events[i]) {
                case Event::Start:
                    engine().analytics().ProgressionEvent(Analytics::Progression::Start,
                                                          "Mode Freshman Level 1");
                    break;
                case Event::Fail:
                    engine().analytics().ProgressionEvent(Analytics::Progression::Fail,
                                                          "Mode Freshman Level 1");
                    break;
                case Event::Complete:
                    engine().analytics().ProgressionEvent(Analytics::Progression::Complete,
                                                          "Mode Freshman Level 1");
                    break;
                case Event::FailScreen:
                    // Screen flags are not taken back, so in FailScreen followed by
                    // CompletionScreen the checker sees both set at the second event.
                    seen.failShown = true;
                    break;
                case Event::CompletionScreen:
                    seen.completionShown = true;
                    break;
                case Event::CompleteLogged:
                    // Handed to the checker directly; nothing is written to the log itself.
                    checks.OnLog("GameComplete");
                    break;
                case Event::Reward:
                    // The step of 10 is what the expected message "trophies +10 after the fail"
                    // refers to.
                    game::PrefsHandler::Trophies(game::PrefsHandler::Trophies() + 10);
                    break;
                case Event::Unlock:
                    game::PrefsHandler::UnlockLevelOfMode(0, game::PrefsHandler::UnlockLevelOfMode(0) + 1);
                    break;
            }
            // Enough frames for the balances to be read (every few frames).
            for (std::uint64_t f = 0; f < campus::MonkeyChecks::kBalanceFrames; ++f) {
                Frame();
                const std::string broken = checks.AfterFrame(engine(), seen, false, {});
                // Returns the index of the event just played, so Start, Start gives 1. Later
                // events are not played.
                if (!broken.empty()) return {broken, i};
            }
        }
        return {"", -1};
    }
};

// Each case names the event at which the rule must break, so a rule that fires too early fails the
// test as well. In "two fails" the events are Start 0, Fail 1, FailScreen 2 and Fail 3: the fail
// event and its screen belong to one fail, and only index 3 breaks.
TEST_F(MonkeyChecksFixture, APlayHasOneStartAndOneEndAndNothingEarnedAfterAFail) {
    using E = Event;
    struct Case {
        const char* what;
        std::vector<Event> events;
        int brokenAt;  // -1: every rule holds
        // Matched as a substring. The empty one matches any text, so for a play that holds it is
        // brokenAt that decides.
        const char* message;
    };
    // The completed play includes a reward and an unlock, to show that the same two events are
    // allowed when no fail came before them.
    const Case cases[] = {
        {"a completed play",
         {E::Start, E::Complete, E::CompleteLogged, E::Reward, E::Unlock, E::CompletionScreen},
         -1,
         ""},
        {"a failed play", {E::Start, E::Fail, E::FailScreen}, -1, ""},
        {"a second start", {E::Start, E::Start}, 1, "a second start event"},
        {"completed after the fail",
         {E::Start, E::Fail, E::Complete},
         2,
         "a completion event after the fail"},
        {"failed after the completion",
         {E::Start, E::Complete, E::Fail},
         2,
         "a fail event after the completion"},
        {"two fails", {E::Start, E::Fail, E::FailScreen, E::Fail}, 3, "a second fail event"},
        {"two completions", {E::Start, E::Complete, E::Complete}, 2, "a second completion event"},
        {"the completion screen after the fail screen",
         {E::Start, E::FailScreen, E::CompletionScreen},
         2,
         "the completion screen shows after the fail"},
        {"the fail screen after the completion screen",
         {E::Start, E::CompletionScreen, E::FailScreen},
         2,
         "the fail screen shows after the completion"},
        {"the level completes after the fail",
         {E::Start, E::Fail, E::CompleteLogged},
         2,
         "the level completes (GameComplete) after the fail"},
        {"a reward after the fail", {E::Start, E::Fail, E::Reward}, 2, "trophies +10 after the fail"},
        {"an unlock after the fail", {E::Start, E::Fail, E::Unlock}, 2, "the stored progress"},
    };
    for (const Case& c : cases) {
        const auto [broken, at] = Play(c.events);
        EXPECT_EQ(at, c.brokenAt) << c.what << ": " << broken;
        EXPECT_THAT(broken, HasSubstr(c.message)) << c.what;
        // One engine serves all the cases, so the log, the analytics events and the stored
        // balances outlive a play. They are emptied here to let the next play start from nothing.
        platform::Log::Clear();
        engine().analytics().Clear();
        engine().Settings().DeleteAll();
    }
}

// Each case puts one text on screen, changes the coins once and then watches whether the checker
// objects to the amount.
TEST_F(MonkeyChecksFixture, CoinsMoveOnlyByAnAmountTheScreenShows) {
    struct Case {
        const char* what;
        const char* shown;  // the text on screen as the coins change; null: none
        int change;
        bool holds;
    };
    // Amounts may add up: 800 and 500 on screen cover a change of 1300. The sign of the change
    // does not have to be shown, but the size does, so 700 against a shown 500 breaks the rule.
    const Case cases[] = {
        {"a payment its notification names", "你已经完成了你的付款 1500 Coins!", -1500, true},
        {"a reward the screen shows", "+1,000", 1000, true},
        {"two prices paid in one frame", "800 and 500", -1300, true},
        {"an amount nobody showed", "500", -700, false},
        {"no text at all", nullptr, 200, false},
    };
    for (const Case& c : cases) {
        // Set anew for each case, and enough to cover the largest payment of 1500.
        game::PrefsHandler::Coins(5000);
        platform::SceneObject& note = engine().CreateObject("Note");
        auto& text = note.AddComponent<platform::Text>();
        // The note exists even in the case without text, where it is simply empty, so the cases
        // differ in words and not in objects.
        text.text = c.shown ? c.shown : "";
        campus::MonkeyChecks checks(false);
        std::string broken;
        // Runs frames until the time is up or a rule breaks, and keeps the first message in
        // broken. Once broken is set, a later call runs no frames. The checker gets changed as
        // given in the first frame and false after that.
        const auto run = [&](double seconds, bool changed) {
            const double end = clock().realTime + seconds;
            while (broken.empty() && clock().realTime < end) {
                Frame();
                broken = checks.AfterFrame(engine(), {}, changed, {});
                changed = false;
            }
        };
        // About ten frames at 0.02 s, so the checker has seen the balance of 5000 before it moves.
        run(0.2, false);
        game::PrefsHandler::Coins(5000 + c.change);
        // One second longer than kShownWithin, so the checker's time for an amount to show has run
        // out before the result is judged.
        run(campus::MonkeyChecks::kShownWithin + 1, true);
        if (c.holds)
            EXPECT_EQ(broken, "") << c.what;
        else
            EXPECT_THAT(broken, HasSubstr("no screen or notification showed that amount")) << c.what;
        // The frame after the destroy lets the note go, so its amounts cannot vouch for the change
        // in the next case.
        engine().Destroy(note);
        Frame();
    }
}

// The rules that need a level: pause and resume, and a way on while playing.
class MonkeyChecksLevelFixture : public testing_support::LevelSceneFixture {
  protected:
    // The first broken rule over `seconds` of frames, the screens shown being `screens`.
    std::string Run(campus::MonkeyChecks& checks, double seconds,
                    const std::vector<const platform::SceneObject*>& screens, bool changed,
                    campus::MonkeyChecks::Seen seen = {}) {
        const double end = clock().realTime + seconds;
        // The time is tested after the body, so at least one frame is checked. The checker gets
        // changed in the first frame only, since the screens stay the same for the rest of the
        // call.
        do {
            Frame();
            if (std::string broken = checks.AfterFrame(engine(), seen, changed, screens); !broken.empty())
                return broken;
            changed = false;
        } while (clock().realTime < end);
        return {};
    }
};

// Each case goes through three stages: the board open, the pause screen up with nothing else open,
// and the pause screen gone with the board back or not. Only a level's own board that stays closed
// without a fail breaks the rule.
TEST_F(MonkeyChecksLevelFixture, ResumeShowsAgainTheLevelScreensOpenAtThePause) {
    struct Case {
        const char* what;
        bool levelScreen;  // the screen belongs to the level (else to the HUD)
        bool openAfterResume;
        bool failsAtResume;  // the level fails in the frame Resume is pressed, closing its screens
        bool holds;
    };
    const Case cases[] = {
        {"the level's board open again", true, true, false, true},
        {"the level's board left closed", true, false, false, false},
        {"a HUD screen that closed meanwhile", false, false, false, true},
        {"the level's board closed by a fail as the game resumes", true, false, true, true},
    };
    Build();
    RunToGameStart();
    for (const Case& c : cases) {
        // The parent alone decides whose screen the board is; it is made the same way in both
        // places.
        platform::SceneObject& parent = c.levelScreen ? scene.Level(0, 0).Owner() : scene.hud->Owner();
        platform::SceneObject& board = parent.CreateChild("Board");
        // The checker learns what is open from the list it is given. The board's own switch is not
        // touched, so opening and closing here means passing one list or the other.
        const std::vector<const platform::SceneObject*> open{&board}, closed{};
        campus::MonkeyChecks checks(false);
        EXPECT_EQ(Run(checks, 0.2, open, true), "") << c.what;
        scene.hud->_PauseScreen->SetActive(true);
        EXPECT_EQ(Run(checks, 0.2, closed, true), "") << c.what;
        scene.hud->_PauseScreen->SetActive(false);
        campus::MonkeyChecks::Seen seen;
        // The fail is first seen in the same frame as the missing pause screen, which is the case
        // where a closed board is accepted.
        seen.failShown = c.failsAtResume;
        const std::string broken = Run(checks, 0.2, c.openAfterResume ? open : closed, true, seen);
        if (c.holds)
            EXPECT_EQ(broken, "") << c.what;
        else
            EXPECT_EQ(broken, "Resume leaves " + board.Path() + " closed, open when pause was pressed")
                << c.what;
        engine().Destroy(board);
        Frame();
    }
}

// The two stopped cases differ only in the button, so it is the button that turns a stuck player
// into an allowed stop.
TEST_F(MonkeyChecksLevelFixture, WhilePlayingThePlayerCanMoveOrReachAControl) {
    struct Case {
        const char* what;
        bool stopped;  // the character stands still
        bool button;   // a button the play offers is on screen
        bool holds;
    };
    const Case cases[] = {
        {"walking", false, false, true},
        {"stopped at a shop with its buttons", true, true, true},
        {"stopped with nothing to tap", true, false, false},
    };
    Build();
    RunToGameStart();
    for (const Case& c : cases) {
        // The walking controls are on in each case, so when the player is stuck it is because of
        // stopMovement and not because the controls are hidden.
        scene.hud->_HumanControlsScreen->SetActive(true);
        scene.player->stopMovement = c.stopped;
        platform::SceneObject& buy = engine().CreateObject("BuyBtn");
        auto& layout = buy.AddComponent<platform::UiLayout>();
        // Both anchors in the middle and a size of its own give the button a real area on the
        // screen. It is built in each case and only its switch differs.
        layout.anchorMin = layout.anchorMax = {0.5f, 0.5f};
        layout.size = {100, 40};
        buy.AddComponent<platform::Image>();
        buy.AddComponent<platform::Button>();
        buy.SetActive(c.button);
        campus::MonkeyChecks checks(false);
        // Runs a second past kPlayGrace, because a player with no way on is only reported once
        // that time is over. The case that holds must stay quiet throughout.
        const std::string broken = Run(checks, campus::MonkeyChecks::kPlayGrace + 1, {}, false);
        if (c.holds)
            EXPECT_EQ(broken, "") << c.what;
        else
            EXPECT_THAT(broken, HasSubstr("the player can neither move nor reach")) << c.what;
        engine().Destroy(buy);
        Frame();
    }
}

// The level is ended once and both cases share that state. Only the Skip button changes between
// them.
TEST_F(MonkeyChecksLevelFixture, AnEndedLevelShowsItsEndScreenOrAControlThatMovesOn) {
    struct Case {
        const char* what;
        bool button;  // a control that moves the play on (a close's Skip) is on screen
        bool holds;
    };
    const Case cases[] = {
        {"the story's close with its Skip", true, true},
        {"an ended level with nothing on screen", false, false},
    };
    Build();
    RunToGameStart();
    scene.manager->SetGameToPlay(2);  // over, with no fail screen brought up
    for (const Case& c : cases) {
        platform::SceneObject& skip = engine().CreateObject("SkipBtn");
        auto& layout = skip.AddComponent<platform::UiLayout>();
        layout.anchorMin = layout.anchorMax = {0.5f, 0.5f};
        layout.size = {160, 64};
        skip.AddComponent<platform::Image>();
        skip.AddComponent<platform::Button>();
        skip.SetActive(c.button);
        campus::MonkeyChecks checks(false);
        // Leaves out the last argument, so no end screen is reported to the checker and the button
        // is the only thing that can satisfy it.
        const std::string broken = Run(checks, campus::MonkeyChecks::kPlayGrace + 1, {}, false);
        if (c.holds)
            EXPECT_EQ(broken, "") << c.what;
        else
            EXPECT_EQ(broken, "the level is over, but no end screen shows") << c.what;
        engine().Destroy(skip);
        Frame();
    }
}

// Each case writes a small file of JSON lines and has it checked as the record of one play.
TEST(MonkeyChecksAnalytics, TheFileHoldsOneStartAndAtMostOneEndPerPlay) {
    const std::string start = R"({"kind":"progression","name":"Mode Freshman Level 1","status":1})";
    const std::string complete = R"({"kind":"progression","name":"Mode Freshman Level 1","status":2})";
    const std::string fail = R"({"kind":"progression","name":"Mode Freshman Level 1","status":3})";
    // Carries the level's name and a status too, but its kind is design, so it must count neither
    // as a start nor as an end.
    const std::string design = R"({"kind":"design","name":"Mode Freshman Level 1 CutSceneType","status":0})";
    struct Case {
        std::vector<std::string> lines;
        const char* message;  // "" when the file holds
    };
    // A start without an end holds, as a play may be cut short, but an empty file does not.
    // Completions and fails are counted together, so a start, a fail and a completion make 2 end
    // events.
    const Case cases[] = {
        {{start, design, complete}, ""},
        {{start, fail}, ""},
        {{start}, ""},
        {{}, "holds 0 start events"},
        {{start, start, complete}, "holds 2 start events"},
        {{start, fail, complete}, "holds 2 end events"},
        {{start, "not json"}, "not JSON"},
    };
    const platform::TempFolder folder("monkey-test");
    for (const Case& c : cases) {
        const auto file = folder.path() / "analytics.jsonl";
        {
            // The cases share one path, so trunc drops the lines of the case before. The inner
            // block closes the stream, which puts the lines in the file before the check reads it.
            std::ofstream out(file, std::ios::trunc);
            for (const std::string& line : c.lines) out << line << "\n";
        }
        const std::string broken = campus::MonkeyChecks::CheckAnalyticsFile(file);
        // A file that holds is compared with the empty string exactly. HasSubstr would not do,
        // since any message contains the empty string.
        if (*c.message == '\0')
            EXPECT_EQ(broken, "") << testing::PrintToString(c.lines);
        else
            EXPECT_THAT(broken, HasSubstr(c.message)) << testing::PrintToString(c.lines);
    }
}

}  // namespace
