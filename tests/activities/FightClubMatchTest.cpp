/*
 * Tests the fight match from single contest steps up to whole matches. A table of matches checks
 * when each variant ends, which screen it shows and what it pays; further tests cover the decay
 * per round, the contest bar, animator states, the choice of opponent, payout, pause and the
 * crowd. Most build a match through MatchFixture, call the match's own methods, let simulated time
 * pass and then read public fields and visible objects. Where a test needs several independent
 * matches it creates a fixture per case, so no state carries over in the engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FightClubFixture.h"
#include "activities/fightclub/KarateKidEventCaller.h"
#include "analytics/Analytics.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "audio/AudioSource.h"
#include "audio/SoundCues.h"
#include "characters/IKAnimation.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "kit/CameraShake.h"
#include "progress/PrefsHandler.h"
#include "scene/AssetCache.h"
#include "services/Data_Varnok.h"

namespace {
using fight_test::MatchFixture;
using fight_test::MatchOptions;
using game::KarateFightMode;
using game::PrefsHandler;

// The status number as text, the form in which ProgressionEvents puts it before the event's name.
const std::string kComplete = std::to_string(static_cast<int>(platform::Analytics::Progression::Complete));
const std::string kFail = std::to_string(static_cast<int>(platform::Analytics::Progression::Fail));

// ---- a whole match, round by round ----------------------------------------------------------------
struct MatchCase {
    // Also becomes the end of the generated test's name, so it has to be unique and hold only
    // letters, digits and underscores.
    const char* name;
    int variant;
    std::string rounds;     // 'W' the player takes the round, 'L' the opponent
    std::size_t endsAfter;  // rounds played when the match ends
    bool completeScreen;
    int coins;  // paid by the complete screen (0 when the game-over screen shows)
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class FightClubMatchCaseTest : public MatchFixture, public testing::WithParamInterface<MatchCase> {};

TEST_P(FightClubMatchCaseTest, EndsWhenItsRuleFindsAWinnerAndShowsTheRightScreen) {
    const MatchCase& c = GetParam();
    // Starting from an empty purse, the final amount equals the payout.
    PrefsHandler::Coins(0);
    MatchOptions options;
    options.variant = c.variant;
    options.difficulties = {-0.001f, -0.002f};  // two entries: later rounds reuse the last
    Build(options);
    match->StartMatch();
    RunIntro();
    std::size_t played = 0;
    for (const char r : c.rounds) {
        // Several cases list more rounds than the match should last: with "WWWWW" and endsAfter 3,
        // the loop must break after the third letter, leaving played at 3.
        ASSERT_FALSE(match->isMatchEnded) << "ended before round " << played + 1;
        PlayRound(r);
        ++played;
        if (match->isMatchEnded) break;
    }
    EXPECT_EQ(played, c.endsAfter);
    EXPECT_TRUE(match->isMatchEnded);
    // With two entries the last index is 1. The counter moves on after the deciding round too: a
    // match lost in its first round starts at 0 and also ends at 1.
    EXPECT_EQ(match->roundNo, 1);  // never past the last entry
    RunSeconds(2);
    EXPECT_EQ(Shown(completeScreen), c.completeScreen);
    EXPECT_EQ(Shown(gameOverScreen), !c.completeScreen);
    // Labels count from 1, so variant 0 is reported as Level 1 and variant -1 as Level 0.
    const std::string label = "Mode FightClub Level " + std::to_string(c.variant + 1);
    // Fatal on purpose, because back() on an empty vector is undefined.
    ASSERT_FALSE(ProgressionEvents().empty());
    EXPECT_EQ(ProgressionEvents().back(), (c.completeScreen ? kComplete : kFail) + " " + label);
    EXPECT_EQ(PrefsHandler::Coins(), c.coins);
    // A late round event changes nothing once the match is over.
    match->StartRound();
    // Long enough for an intro to bring up the grab control if the late StartRound had started
    // one.
    RunSeconds(8);
    EXPECT_FALSE(Shown(grab));
}

// A rounds match ends at three wins for either side and pays a flat 1000 if the player has them.
// Survival ends at the first loss, shows the complete screen even then, and pays 100 for each win:
// "WWL" gives 200, "L" gives 0.
INSTANTIATE_TEST_SUITE_P(
    Matches, FightClubMatchCaseTest,
    testing::Values(MatchCase{"RoundsThreeNil", 0, "WWWWW", 3, true, 1000},
                    MatchCase{"RoundsLostNilThree", 0, "LLLLL", 3, false, 0},
                    MatchCase{"RoundsWonThreeTwo", 0, "LWLWW", 5, true, 1000},
                    MatchCase{"RoundsLostTwoThree", 0, "WLWLL", 5, false, 0},
                    MatchCase{"SurvivalEndsAtTheFirstLoss", 1, "WWLWW", 3, true, 200},
                    MatchCase{"SurvivalLostAtOnce", 1, "LW", 1, true, 0},
                    // Any other stored variant plays like survival (only rounds is asked for by
                    // name) but is paid like a rounds match (only survival counts the wins).
                    MatchCase{"UnknownVariantPlaysLikeSurvival", 7, "WLW", 2, true, 1000},
                    MatchCase{"NegativeVariantPlaysLikeSurvival", -1, "LW", 1, true, 1000}),
    [](const testing::TestParamInfo<MatchCase>& i) { return std::string(i.param.name); });

// Two wins and two losses keep the match open, since a third of either would end it. With three
// entries, rounds one to three take -0.001, -0.002 and -0.003, and rounds four and five stay on
// -0.003.
TEST_F(MatchFixture, RoundsModeTakesEachRoundsDecayAndKeepsTheLastEntry) {
    MatchOptions options;
    options.difficulties = {-0.001f, -0.002f, -0.003f};
    Build(options);
    match->StartMatch();
    RunIntro();
    std::vector<float> decays{match->defaultDecValue};
    for (const char r : std::string("WLWL")) {
        PlayRound(r);
        decays.push_back(match->defaultDecValue);
    }
    EXPECT_EQ(decays, (std::vector<float>{-0.001f, -0.002f, -0.003f, -0.003f, -0.003f}));
    EXPECT_EQ(match->roundNo, 2);
}

// RoundEnd is called three times for one decided round: twice at once and again after 2.1 s. The
// round counter must still move only from 0 to 1, and the guard must be lifted by the next round's
// intro.
TEST_F(MatchFixture, ASecondRoundEndInTheSameRoundCountsNothing) {
    Build();
    match->StartMatch();
    RunIntro();
    match->GrabBtnClicked();
    match->PauseProgression();
    match->KnockOutTheOpponent();
    match->RoundEnd();
    match->RoundEnd();  // both fighters' clips may raise it
    RunSeconds(2.1);
    match->RoundEnd();  // still the same round: the next intro has not run
    RunSeconds(2.1);
    EXPECT_EQ(match->roundNo, 1);
    match->StartRound();
    RunIntro();
    EXPECT_FALSE(match->isRoundEnded) << "the next round may end again";
}

TEST_F(MatchFixture, SurvivalPushesHarderEveryRoundFromTheAuthoredDecay) {
    MatchOptions options;
    options.variant = 1;
    options.defaultDecValue = -0.0002f;
    Build(options);
    match->StartMatch();
    RunIntro();
    for (int k = 1; k <= 4; ++k) {
        EXPECT_NEAR(match->defaultDecValue, -0.0002f - 0.0005f * static_cast<float>(k), 1e-6f)
            << "round " << k;
        EXPECT_EQ(match->roundNo, k - 1);
        PlayRound('W');
    }
}

// ---- the contest -----------------------------------------------------------------------------
TEST_F(MatchFixture, ContestStepFollowsTheBarRule) {
    struct Case {
        const char* what;
        // The full position given to StartProgression, the position before the step, the step
        // itself and the match's exponentValue.
        float top, start, value, extra;
        float progress, barValue;
        bool knockedOut;
    };
    // Progress moves by the step times the top, while the bar moves by the step alone from 0.5.
    // With top 200 and step 0.005, progress goes from 99.5 to 100.5 and the bar to 0.505. Reaching
    // the top sets progress to the top and the bar to 1. A knock-out needs progress of at least
    // 100, so a top of 50 fills the bar without one. In the decay row the extra term joins the
    // step: (-0.0002 - 0.0001) * 100 = -0.03.
    const Case cases[] = {
        {"power below the top adds its share", 100, 50, 0.0008f, 0, 50.08f, 0.5008f, false},
        {"power passing the top fills exactly and knocks out", 100, 99.95f, 0.0008f, 0, 100, 1, true},
        {"power landing on the top step fills exactly", 100, 99.92f, 0.0008f, 0, 100, 1, true},
        {"decay takes its share and the extra term", 100, 50, -0.0002f, -0.0001f, 49.97f, 0.4997f, false},
        {"decay below the floor never knocks out here", 100, 0.05f, -0.0002f, 0, 0.03f, 0.4998f, false},
        {"a top below 100 fills but knocks nobody out", 50, 49.9f, 0.01f, 0, 50, 1, false},
        {"at or over the top power changes nothing", 50, 50, 0.01f, 0, 50, 0.5f, false},
        {"a top over 100 knocks out on reaching 100", 200, 99.5f, 0.005f, 0, 100.5f, 0.505f, true},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One match serves all rows, so the win count is cleared to show what this row adds.
        match->girl1Wins = 0;
        match->exponentValue = c.extra;
        match->StartProgression(c.top);
        // Set after StartProgression, so the row's own start position stands whatever that call
        // left there.
        match->currentProgress = c.start;
        bar->SetValue(0.5f);
        match->UpdateProgression(c.value);
        EXPECT_NEAR(match->currentProgress, c.progress, 1e-4f);
        EXPECT_NEAR(bar->value, c.barValue, 1e-5f);
        EXPECT_EQ(match->girl1Wins, c.knockedOut ? 1 : 0);
        EXPECT_EQ(match->_startProgress, !c.knockedOut);
        EXPECT_EQ(Shown(&bar->Owner()), !c.knockedOut);
        // Rows without a knock-out skip this, because the name from an earlier row may still be
        // there.
        if (c.knockedOut) {
            EXPECT_EQ(match->winnerName, "player");
        }
    }
}

TEST_F(MatchFixture, ContestEndsForThePlayerOnlyBelowTheFloor) {
    Build();
    match->defaultDecValue = 0;  // the physics step keeps the position where the test puts it
    match->StartProgression(100);
    // Exactly on the floor the contest goes on; 0.0999 is the first value tried that ends it.
    match->currentProgress = 0.1f;
    Frames(3);
    EXPECT_TRUE(match->_startProgress);
    EXPECT_EQ(match->girl2Wins, 0);

    match->currentProgress = 0.0999f;
    // The floor is checked as frames run, not inside UpdateProgression, so a frame has to pass
    // before the loss is seen.
    Frame();
    EXPECT_FALSE(match->_startProgress);
    EXPECT_FALSE(match->_isProgressionStarted);
    EXPECT_EQ(match->currentProgress, 0);
    EXPECT_EQ(match->girl2Wins, 1);
    EXPECT_EQ(match->winnerName, "opponent");
    // The fixture points the string tables at the game's own content, so the translated label is
    // expected in front of the count.
    EXPECT_EQ(match->opponent.winsCounter->text, "回合胜利: 1");
    EXPECT_FALSE(Shown(&bar->Owner()));
}

TEST_F(MatchFixture, PowerCountsOnlyWhileTheContestRuns) {
    Build();
    match->currentProgress = 50;
    match->AddPower();
    EXPECT_EQ(match->currentProgress, 50) << "no contest yet";

    match->GrabBtnClicked();
    EXPECT_FALSE(Shown(grab));
    // Without decay only a push can move the position. One push adds 0.0008 of 100, which takes 50
    // to 50.08.
    match->defaultDecValue = 0;
    match->AddPower();
    EXPECT_NEAR(match->currentProgress, 50.08f, 1e-4f);

    match->PauseProgressionCalculation();
    match->AddPower();
    EXPECT_NEAR(match->currentProgress, 50.08f, 1e-4f) << "paused";

    match->ResumeProgression();
    // A position of 0 counts as lost, so a push must not lift the player off it.
    match->currentProgress = 0;
    match->AddPower();
    EXPECT_EQ(match->currentProgress, 0) << "nothing left to push with";
}

// ---- what the fighters and the camera are told ------------------------------------------------
TEST_F(MatchFixture, GrabAndKnockOutsSetTheFightersTriggers) {
    Build();
    match->GrabBtnClicked();
    // Triggers are acted on when the animators update, so the states are read a frame later. The
    // transitions have zero duration, which makes one frame enough.
    Frame();
    EXPECT_EQ(StateOf(playerModel), "Grab");
    EXPECT_EQ(StateOf(match->opponent.playerAnimator), "Grab");
    EXPECT_EQ(StateOf(cameraAnimator), "CameraShakeLoop");

    // One push adds 0.08, which carries 99.99 past 100 and so knocks the opponent out.
    match->currentProgress = 99.99f;
    match->AddPower();
    Frame();
    EXPECT_EQ(StateOf(playerModel), "PushDown");
    EXPECT_EQ(StateOf(match->opponent.playerAnimator), "GetDown");
    EXPECT_EQ(StateOf(cameraAnimator), "Default");
    // The camera clip follows the latest winner: karateCamAnim1 after the player's win,
    // KarateCamAnim2 after the opponent's.
    match->PlayCameraAnimation();
    Frame();
    EXPECT_EQ(StateOf(cameraAnimator), "karateCamAnim1");

    match->KnockOutThePlayer();
    match->PlayCameraAnimation();
    Frame();
    EXPECT_EQ(StateOf(playerModel), "GetDown");
    EXPECT_EQ(StateOf(match->opponent.playerAnimator), "PushDown");
    EXPECT_EQ(StateOf(cameraAnimator), "KarateCamAnim2");
}

TEST_F(MatchFixture, SlowMotionAndShakeAreUndoneAsTheyEnd) {
    Build();
    match->BlurEffect(true);
    EXPECT_EQ(clock().timeScale, 0.5f);
    EXPECT_TRUE(Shown(blur));
    match->BlurEffect(false);
    EXPECT_EQ(clock().timeScale, 1.0f);
    EXPECT_FALSE(Shown(blur));

    // Added under the camera rig after Build and not handed to the match, so CameraShake has to
    // find it when called.
    auto& shake = cameraAnimator->Owner().CreateChild("MainCamera").AddComponent<platform::CameraShake>();
    match->CameraShake();
    EXPECT_FALSE(cameraAnimator->enabled());
    EXPECT_EQ(shake.vibrations(), 1);
    // The animator must still be off at 0.45 s and on again by 0.55 s, which brackets the length
    // of the shake.
    RunSeconds(0.45);
    EXPECT_FALSE(cameraAnimator->enabled());
    RunSeconds(0.1);
    EXPECT_TRUE(cameraAnimator->enabled());
}

TEST_F(MatchFixture, MaskingRampMovesTheUpperLayerForAboutFourThirdsOfASecond) {
    Build();
    auto& caller = playerModel->Owner().AddComponent<game::KarateKidEventCaller>();
    caller.characterAnimator = playerModel;
    // Layer 1 is the controller's Upper layer, authored with weight 0, so the ramp has its whole
    // way to go.
    ASSERT_EQ(playerModel->GetLayerWeight(1), 0.0f);
    caller.SetAnimatorMasking(1);
    RunSeconds(0.1);
    // The bounds are wide because only a gradual change is being checked: a jump straight to 1 or
    // no movement at all would fail.
    const float partWay = playerModel->GetLayerWeight(1);
    EXPECT_GT(partWay, 0.05f);
    EXPECT_LT(partWay, 0.5f);
    RunSeconds(1.1);
    EXPECT_GT(caller._fraction, 0.0f) << "still ramping at 1.2 s";
    RunSeconds(0.3);
    // A finished ramp puts its fraction back to 0; the downward ramp below depends on that to
    // start afresh.
    EXPECT_EQ(caller._fraction, 0.0f) << "done, and ready for the next ramp";
    EXPECT_NEAR(playerModel->GetLayerWeight(1), 1.0f, 1e-3f);

    caller.SetAnimatorMasking(0);
    RunSeconds(1.5);
    EXPECT_NEAR(playerModel->GetLayerWeight(1), 0.0f, 1e-3f);
}

// ---- the opponent's model --------------------------------------------------------------------
TEST_F(MatchFixture, RoundsWithOneOpponentModelFightsThatOne) {
    // Rounds mode picks among the models except the last. With one model that range would be
    // empty, so this model has to be taken anyway.
    MatchOptions options;
    options.opponentModels = 1;
    Build(options);
    EXPECT_TRUE(opponentModels[0]->Owner().activeSelf());
    EXPECT_EQ(match->opponent.playerAnimator, opponentModels[0]);
    EXPECT_EQ(portrait->sprite.path, "pictures/opponent_0.png");
}

// Twenty-four seeds give the random choice many chances to go wrong. Ending with exactly 0 and 1
// out of three models shows both that the last is left out and that the choice really varies.
TEST(FightClubOpponentChoice, RoundsNeverPickTheLastModel) {
    std::set<int> picked;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        MatchFixture run;
        // Seeded before Build, because the opponent is already chosen by the time Build returns.
        run.engine().random().Seed(seed);
        run.Build();
        int active = -1;
        for (std::size_t i = 0; i < run.opponentModels.size(); ++i) {
            if (!run.opponentModels[i]->Owner().activeSelf()) continue;
            EXPECT_EQ(active, -1) << "one model at a time";
            active = static_cast<int>(i);
            EXPECT_EQ(run.match->opponent.playerAnimator, run.opponentModels[i]);
            EXPECT_EQ(run.portrait->sprite.path, "pictures/opponent_" + std::to_string(i) + ".png");
        }
        picked.insert(active);
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1}));
}

// Each time the opponent's container is switched off and on, the next model steps in, and after
// the last it starts again at the first. Model, animator and portrait must change together.
TEST_F(MatchFixture, SurvivalBringsTheModelsInTurnAndWrapsAround) {
    MatchOptions options;
    options.variant = 1;
    Build(options);
    std::vector<int> order;
    for (int round = 0; round < 5; ++round) {
        int active = -1;
        for (std::size_t i = 0; i < opponentModels.size(); ++i) {
            if (opponentModels[i]->Owner().activeSelf()) {
                EXPECT_EQ(active, -1) << "one model at a time";
                active = static_cast<int>(i);
            }
        }
        order.push_back(active);
        EXPECT_EQ(match->opponent.playerAnimator, opponentModels[static_cast<std::size_t>(active)]);
        EXPECT_EQ(portrait->sprite.path, "pictures/opponent_" + std::to_string(active) + ".png");
        // The next round's intro takes the fallen opponent away and brings it back.
        opponentContainer->SetActive(false);
        opponentContainer->SetActive(true);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(MatchFixture, ThePlayerLooksAtEachNewOpponentAndBothLookAgainAfterAFall) {
    MatchOptions options;
    options.variant = 1;
    Build(options);
    auto& gaze = playerModel->Owner().AddComponent<game::IKAnimation>();
    for (platform::Animator* m : opponentModels) m->Owner().CreateChild("Head");
    // Comes after the heads are added, so the animators can take the new children into account.
    for (platform::Animator* m : opponentModels) m->Rebind();
    opponentContainer->SetActive(false);
    opponentContainer->SetActive(true);  // the second model steps in
    ASSERT_NE(gaze._IKPoints.lookAtObject, nullptr);
    // The models are created without children, so Child(0) is the Head added above.
    EXPECT_EQ(&gaze._IKPoints.lookAtObject->Owner(), &opponentModels[1]->Owner().Child(0));

    match->StartMatch();
    RunIntro();
    // Cleared by hand so that the 1 below can only come from the round played next, which runs
    // through the following intro.
    gaze.lookAtWeight = 0;
    PlayRound('W');
    EXPECT_EQ(gaze.lookAtWeight, 1.0f);
}

// Variant 3 is neither rounds nor survival, so bringing the container back picks nobody: the three
// models stay active and the opponent is still the first one, as Build set it.
TEST_F(MatchFixture, AnUnknownVariantLeavesTheAuthoredOpponentInPlace) {
    MatchOptions options;
    options.variant = 3;
    Build(options);
    opponentContainer->SetActive(false);
    opponentContainer->SetActive(true);
    Frame();
    EXPECT_EQ(match->opponent.playerAnimator, opponentModels[0]);
    for (const auto* m : opponentModels) EXPECT_TRUE(m->Owner().activeSelf());
}

// ---- the complete screen's payout -------------------------------------------------------------
TEST(FightClubPayout, CompleteScreenPaysAndEachDoublingPaysTheShownAmountAgain) {
    struct Case {
        // The variant picks the payout rule, wins are written straight into the match, and
        // doublings is how often the reward event is raised.
        int variant, wins, doublings;
        int coinsPaid, trophiesPaid;
        const char* coinsShown;
        const char* trophiesShown;
        bool survivalButton;
    };
    // Survival pays 100 coins and 2 trophies a win, so 4 wins give 400 and 8; rounds pay 1000 and
    // 10 however many wins there were. A doubling pays the shown amount once more and shows the
    // new total, so two of them take 400 to 800 and then 1600. The button offered is the one for
    // the other mode.
    const Case cases[] = {
        {1, 0, 0, 0, 0, "0", "0", false},        {1, 4, 0, 400, 8, "400", "8", false},
        {1, 4, 1, 800, 16, "800", "16", false},  {1, 4, 2, 1600, 32, "1600", "32", false},
        {0, 2, 0, 1000, 10, "1000", "10", true}, {0, 3, 1, 2000, 20, "2000", "20", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant " + std::to_string(c.variant) + ", " + std::to_string(c.wins) + " wins, " +
                     std::to_string(c.doublings) + " doublings");
        MatchFixture run;
        MatchOptions options;
        options.variant = c.variant;
        run.Build(options);
        // Starting above zero shows that the payout is added to what the player owns and does not
        // replace it.
        PrefsHandler::Coins(50);
        PrefsHandler::Trophies(5);
        run.match->girl1Wins = c.wins;
        run.ui->ShowGameCompleteScreen();
        // Lets the screen come up and pay before the first doubling, which builds on the amounts
        // it shows.
        run.Frames(2);
        for (int i = 0; i < c.doublings; ++i) game::Data_Varnok::Of(run.engine()).OnRewardCoins_2x.Raise();
        EXPECT_EQ(PrefsHandler::Coins(), 50 + c.coinsPaid);
        EXPECT_EQ(PrefsHandler::Trophies(), 5 + c.trophiesPaid);
        EXPECT_EQ(run.complete->_CoinsRewardText->text, c.coinsShown);
        EXPECT_EQ(run.complete->_TrophiesRewardText->text, c.trophiesShown);
        EXPECT_EQ(run.complete->survivalModeBtn->activeSelf(), c.survivalButton);
        EXPECT_EQ(run.complete->vsModeBtn->activeSelf(), !c.survivalButton);
    }
}

// The complete screen listens for the reward only while it is shown, so a doubling raised during
// the match pays nothing.
TEST_F(MatchFixture, ADoublingWhileTheScreenIsHiddenIsNotReceived) {
    Build();
    PrefsHandler::Coins(0);
    game::Data_Varnok::Of(engine()).OnRewardCoins_2x.Raise();
    EXPECT_EQ(PrefsHandler::Coins(), 0);
}

// ---- pause -----------------------------------------------------------------------------------
TEST(FightClubPause, ResumingRestartsOnlyAContestThatWasRunning) {
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "contest running" : "no contest");
        MatchFixture run;
        run.Build();
        if (running) run.match->GrabBtnClicked();
        // Taken after the contest may have started, so it is the position the pause has to hold.
        const float before = run.match->currentProgress;
        run.ui->PauseBtnClick();
        EXPECT_EQ(run.clock().timeScale, 0.0f);
        EXPECT_TRUE(run.Shown(run.pause));
        EXPECT_FALSE(run.match->_startProgress);
        // Two flags work together: _startProgress says whether the contest moves now and is off
        // during a pause, while _isProgressionStarted keeps whether there is one to resume.
        EXPECT_EQ(run.match->_isProgressionStarted, running);
        EXPECT_FALSE(run.Shown(&run.bar->Owner()));
        run.Frames(10);
        EXPECT_EQ(run.match->currentProgress, before) << "nothing moves while paused";

        run.ui->PauseScreenBtnClicked(0);
        EXPECT_EQ(run.clock().timeScale, 1.0f);
        EXPECT_FALSE(run.Shown(run.pause));
        EXPECT_EQ(run.match->_startProgress, running);
        EXPECT_EQ(run.Shown(&run.bar->Owner()), running);
    }
}

// The match obeys one state as a level does: a second pause keeps the contest for the resume, a
// resume not from a pause changes nothing, and an ended match can be neither paused nor ended again.
TEST(FightClubPause, ASecondPauseAResumeNotFromAPauseAndASecondEndAreRefused) {
    MatchFixture run;
    run.Build();
    run.match->StartMatch();
    run.RunIntro();
    run.match->GrabBtnClicked();
    run.ui->PauseBtnClick();
    run.ui->PauseBtnClick();  // Escape on the pause screen
    // Had the second pause taken the stopped contest for no contest, this resume would leave it
    // stopped.
    run.ui->PauseScreenBtnClicked(0);
    EXPECT_TRUE(run.match->_startProgress);
    EXPECT_FALSE(run.Shown(run.pause));
    run.ui->PauseScreenBtnClicked(0);  // nothing to resume
    EXPECT_EQ(run.clock().timeScale, 1.0f);
    // The same call opens the pause screen and closes it again, depending on the state the match
    // is in.
    run.ui->TogglePause();
    EXPECT_TRUE(run.Shown(run.pause));
    run.ui->TogglePause();
    EXPECT_FALSE(run.Shown(run.pause));
    // Gives the opponent one win and leaves the match open, so the three wins that follow still
    // decide it for the player.
    run.match->CloseProgression();

    run.PlayRounds("WWW");
    ASSERT_TRUE(run.match->isMatchEnded);
    run.RunSeconds(2);
    ASSERT_TRUE(run.Shown(run.completeScreen));
    // Counted once the first end has been fully played, so any increase comes from the second
    // call.
    const std::size_t events = run.ProgressionEvents().size();
    run.match->MatchEnded();  // a late second end
    // Waits as well as calls, so that an event sent after a delay would be counted too.
    run.RunSeconds(3);
    EXPECT_EQ(run.ProgressionEvents().size(), events) << "the match ended twice";
    run.ui->PauseBtnClick();
    EXPECT_FALSE(run.Shown(run.pause)) << "the pause screen covers the ended match's screen";
    EXPECT_EQ(run.clock().timeScale, 1.0f);
}

}  // namespace

namespace fight_test {
namespace {

// The knock-down clip as authored slows the game and blurs the screen through its events, and its
// later event undoes both: the time scale is 1 again and the blur gone once the clip has played.
TEST_F(MatchFixture, TheKnockDownClipsBlurSetsTheTimeScaleAndResetsIt) {
    Build();
    std::filesystem::create_directories(folder.path() / "animators");
    // The engine loads from the temporary folder, so the game's controller is copied in, under a
    // new name that leaves the fixture's small fighter.json alone.
    std::filesystem::copy_file(std::filesystem::path(CAMPUS_CONTENT_DIR) / "animators/fighter.json",
                               folder.path() / "animators/authored_fighter.json");
    // The controller moves the people model's joints and names the model it checks them against.
    std::filesystem::create_directories(folder.path() / "models");
    std::filesystem::copy_file(std::filesystem::path(CAMPUS_CONTENT_DIR) / "models/student.glb",
                               folder.path() / "models/student.glb");
    // This fighter stands outside both containers, yet its clip's events must reach the match,
    // whose blur is checked below.
    SceneObject& fighter = engine().CreateObject("AuthoredFighter");
    auto& animator = fighter.AddComponent<platform::Animator>();
    animator.SetController(
        engine().assets().Load<platform::AnimatorController>("animators/authored_fighter.json"));
    fighter.AddComponent<game::KarateKidEventCaller>().characterAnimator = &animator;
    animator.Play("PushDown");
    // -1 stands for not seen yet; both are filled from real time, since game time itself runs
    // slower between the two events.
    double slowAt = -1, backAt = -1;
    // t only bounds the loop, to about 200 frames; it is not used for the measurement.
    for (double t = 0; t < 4 && backAt < 0; t += 0.02) {
        Frame();
        if (slowAt < 0 && clock().timeScale == 0.5f) {
            slowAt = clock().realTime;
            EXPECT_TRUE(Shown(blur)) << "slow motion comes with the blur";
        }
        // The scale is 1 before the clip's first event too, so the return counts only once the
        // slowdown has been seen.
        if (slowAt >= 0 && clock().timeScale == 1.0f) backAt = clock().realTime;
    }
    ASSERT_GE(slowAt, 0) << "the clip never slowed the game";
    ASSERT_GE(backAt, 0) << "the clip left the game slowed";
    EXPECT_FALSE(Shown(blur));
    // The clip's 0.85 s between the two events pass at half speed.
    EXPECT_NEAR(backAt - slowAt, 1.7, 0.06);
}

}  // namespace
}  // namespace fight_test

namespace {

// The hall cheers each round the player wins, and only those.
TEST_F(MatchFixture, TheCrowdCheersTheRoundsThePlayerWins) {
    Build();
    auto& hall = engine().CreateObject("Crowd");
    auto& sound = hall.AddComponent<platform::AudioSource>();
    auto& crowd = hall.AddComponent<platform::SoundCues>();
    platform::AssetRef<platform::AudioClip> cheer;
    // Built in memory with a single file, so the file name expected at the end is certain.
    cheer.data = std::make_shared<platform::AudioClip>(platform::AudioClip{"cheer", 2, {"cheer.wav"}});
    crowd.cues = {{"cheer", cheer}};
    crowd.source = &sound;
    // Set after Build has woken the match, so the match has to read it when a knock-out happens.
    match->crowd = &crowd;
    match->StartMatch();
    RunIntro();
    // The loss comes first, while the count is still 0, so a cheer for the wrong side would show
    // at once.
    match->KnockOutThePlayer();
    EXPECT_EQ(sound.oneShots(), 0u) << "a round lost";
    match->KnockOutTheOpponent();
    EXPECT_EQ(sound.oneShots(), 1u) << "a round won";
    EXPECT_EQ(sound.lastOneShotFile(), "cheer.wav");
}

}  // namespace
