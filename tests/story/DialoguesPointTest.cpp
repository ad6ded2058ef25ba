// Conversations placed in a level: their timeline, typing, the player's lock and skipping.
#include <gtest/gtest.h>

#include <set>

#include "StoryFixture.h"
#include "anim/Animator.h"
#include "characters/PlayerController.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "core/Utf8.h"
#include "mission/LevelBasedParams.h"
#include "scene/AssetCache.h"

namespace story_test {
namespace {

constexpr double kFrame = 0.021;  // a wait ends in the first frame at or past its time

class DialoguesPointTest : public StoryFixture {};

// The three-line timeline with the default waits, typed one whole character per frame; the same
// speaker twice in a row starts the second line in an emptied box.
TEST_F(DialoguesPointTest, ThreeLinesKeepTheirWaitsAndTypeWholeCharacters) {
    BuildStory();
    RunToGameStart();
    const std::vector<Line> lines = {{"你好，新同学", 0.5f, 0}, {"我叫小明", 1.0f, 0}, {"欢迎！", 0.25f, 1}};
    game::DialoguesPoint& p = Point(lines, false);
    std::vector<double> shown(3, -1), typed(3, -1), done;
    double announced = -1, closed = -1;
    p.onOneDialogueComplete.AddListener([&] { done.push_back(Now()); });
    p.onAllDialoguesComplete.AddListener([&] { announced = Now(); });
    const double start = Now();
    p.StartDialogues();
    bool lockedThroughout = true;
    while (closed < 0 && Now() < start + 30) {
        Frame();
        const int i = p.dialogueIndex;
        const std::string& want = lines[static_cast<std::size_t>(i)].text;
        const std::string& got = Box(lines[static_cast<std::size_t>(i)].speaker).text;  // the speaker's box
        // Only whole-character prefixes of the current line: nothing split, nothing left over.
        std::set<std::string_view> prefixes;
        for (std::size_t n = 0; n <= want.size(); ++n) prefixes.insert(platform::Utf8Prefix(want, n));
        ASSERT_TRUE(prefixes.count(got)) << "line " << i << " shows \"" << got << "\"";
        const int speaker = lines[static_cast<std::size_t>(i)].speaker;
        if (!got.empty() && Shown(scene.hud->_DialoguesScreen)) {
            ASSERT_TRUE(PortraitShown(speaker) && !PortraitShown(1 - speaker)) << "line " << i;
        }
        if (!got.empty() && shown[i] < 0) shown[i] = Now();
        if (got == want && typed[i] < 0) typed[i] = Now();
        if (shown[0] >= 0 && announced < 0 && !scene.player->stopMovement) lockedThroughout = false;
        if (shown[0] >= 0 && !Shown(scene.hud->_DialoguesScreen)) closed = Now();
    }
    ASSERT_GE(closed, 0) << "the conversation never closed";
    EXPECT_NEAR(shown[0] - start, 1.0, kFrame);
    for (int i = 0; i < 3; ++i) {
        const std::size_t chars = std::string_view(lines[i].text).size() / 3;  // all three-byte characters
        EXPECT_NEAR(typed[i] - shown[i], (static_cast<double>(chars) - 1) * frameTime, kFrame)
            << "line " << i;
    }
    EXPECT_NEAR(shown[1] - typed[0], 0.5 + 2, kFrame);
    EXPECT_NEAR(shown[2] - typed[1], 1.0 + 2, kFrame);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_NEAR(announced - done[2], 2, kFrame);
    EXPECT_NEAR(closed - announced, 2, kFrame);
    EXPECT_TRUE(lockedThroughout);
    EXPECT_FALSE(scene.player->stopMovement);
    EXPECT_TRUE(Shown(scene.hud->_HumanControlsScreen));
    EXPECT_FALSE(p.Owner().activeSelf());
    EXPECT_FALSE(PortraitShown(0) || PortraitShown(1)) << "a portrait outlived its conversation";
    EXPECT_EQ(platform::Log::Count("OneDialogueComplete"), 3u);
}

// A line with no text is done as soon as it is shown: the point still holds it, the cut-scene
// conversation does not.
TEST_F(DialoguesPointTest, AnEmptyLineIsDoneAtOnce) {
    BuildStory();
    RunToGameStart();
    game::DialoguesPoint& p = Point({{"", 0.5f, 0}}, false);
    double began = -1, done = -1;
    p.onDialoguesStart.AddListener([&] { began = Now(); });
    p.onOneDialogueComplete.AddListener([&] { done = Now(); });
    p.StartDialogues();
    ASSERT_TRUE(RunUntil([&] { return done >= 0; }, 10));
    EXPECT_NEAR(done - began, 0.5, kFrame);

    platform::SceneObject& cut = engine().CreateObject("Scene");
    cut.SetActive(false);
    game::CutSceneManager& c =
        CutScene(cut, game::CutSceneManager::CutSceneType::Custom, false, {{"", 0.0f, 0, 1}});
    double cutBegan = -1, cutDone = -1;
    c.dialoguesSystem->onDialoguesStart.AddListener([&] { cutBegan = Now(); });
    c.dialoguesSystem->onOneDialogueComplete.AddListener([&] { cutDone = Now(); });
    cut.SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return cutDone >= 0; }, 10));
    EXPECT_EQ(cutDone, cutBegan);
}

// Without skipping the point leaves the skip button and the skip target alone, also at its close;
// with it, the button shows 2 s in, and a skip closes the conversation 2 s later, once, with no
// further line, and reports the skip as a dialogue point's.
TEST_F(DialoguesPointTest, SkippingFollowsUserCanSkip) {
    BuildStory();
    RunToGameStart();
    const std::vector<Line> lines = {{"第一句话", 1.0f, 0}, {"第二句话", 1.0f, 1}};
    platform::SceneObject& other = engine().CreateObject("EarlierScene");
    platform::SceneObject* skip = scene.hud->_CutSceneSkipBtn;

    scene.manager->_ActiveCutScene = &other;
    game::DialoguesPoint& fixed = Point(lines, false);
    fixed.StartDialogues();
    bool skipSeen = false;
    ASSERT_TRUE(RunUntil([&] {
        skipSeen = skipSeen || Shown(skip);
        return Shown(&Box(1).Owner()) && Box(1).text == "第二句话";
    }));
    EXPECT_FALSE(skipSeen);
    skip->SetActive(true);  // as if another scene had offered it
    ASSERT_TRUE(RunUntil([&] { return !fixed.Owner().activeSelf(); }));
    EXPECT_TRUE(Shown(skip));
    EXPECT_EQ(scene.manager->_ActiveCutScene, &other);
    skip->SetActive(false);

    // The character's animator takes its ending pose at a skip.
    engine().SetContentRoot(CAMPUS_CONTENT_DIR);
    auto& animator = scene.player->Owner().AddComponent<platform::Animator>();
    animator.SetController(engine().assets().Load<platform::AnimatorController>("animators/figure.json"));
    game::DialoguesPoint& skippable = Point(lines, true);
    Box(1).text.clear();
    const double start = Now();
    skippable.StartDialogues();
    EXPECT_EQ(scene.manager->_ActiveCutScene, &skippable.Owner());
    ASSERT_TRUE(RunUntil([&] { return Shown(skip); }));
    EXPECT_NEAR(Now() - start, 2, kFrame);
    const std::size_t closesBefore = platform::Log::Count("AllDialoguesComplete");
    scene.hud->CutSceneSkipBtnClicked();
    const double skipped = Now();
    EXPECT_FALSE(Shown(skip));
    ASSERT_TRUE(RunUntil([&] { return !skippable.Owner().activeSelf(); }));
    EXPECT_NEAR(Now() - skipped, 2, kFrame);
    RunSeconds(5);
    EXPECT_EQ(platform::Log::Count("AllDialoguesComplete"), closesBefore + 1);
    EXPECT_EQ(Box(1).text, "") << "a line went on after the skip";
    EXPECT_FALSE(scene.player->stopMovement);
    EXPECT_TRUE(animator.GetBool(animator.ParameterId("EndAction")));
    EXPECT_EQ(SkipEvents(), std::vector<std::string>{"Mode Freshman Level 1 CutSceneType DialoguesPoint "
                                                     "CutScenePlacement Custom"});
}

// The skip and the last line both announce the end; the point closes once.
TEST_F(DialoguesPointTest, AnEndAnnouncedTwiceClosesOnce) {
    BuildStory();
    RunToGameStart();
    game::DialoguesPoint& p = Point({{"再见", 3.0f, 0}}, true);
    int controlsShown = 0;
    p.StartDialogues();
    ASSERT_TRUE(RunUntil([&] { return Box(0).text == "再见"; }));
    p.onAllDialoguesComplete.Invoke();  // a skip during the line's hold
    RunSeconds(1);
    p.onAllDialoguesComplete.Invoke();  // the line's own end
    const std::size_t before = platform::Log::Count("AllDialoguesComplete");
    for (double end = Now() + 5; Now() < end;) {
        const bool was = Shown(scene.hud->_HumanControlsScreen);
        Frame();
        if (!was && Shown(scene.hud->_HumanControlsScreen)) ++controlsShown;
    }
    EXPECT_EQ(platform::Log::Count("AllDialoguesComplete"), before + 1);
    EXPECT_EQ(controlsShown, 1);
}

// Once the last line has announced the end, the skip button is gone and a skip does nothing: the
// steps that follow the end run once (Freshman 4's next task, SeniorYear 4's ceremony).
TEST_F(DialoguesPointTest, ASkipAfterTheEndWasAnnouncedDoesNothing) {
    BuildStory();
    RunToGameStart();
    game::DialoguesPoint& p = Point({{"一", 0.5f, 0}, {"二", 0.5f, 1}}, true);
    int ends = 0;
    p.onAllDialoguesComplete.AddListener([&] { ++ends; });
    p.StartDialogues();
    ASSERT_TRUE(RunUntil([&] { return Shown(scene.hud->_CutSceneSkipBtn); }, 5));
    ASSERT_TRUE(RunUntil([&] { return ends == 1; }, 10));
    EXPECT_FALSE(Shown(scene.hud->_CutSceneSkipBtn)) << "the skip button outlived the announced end";
    scene.hud->CutSceneSkipBtnClicked();
    RunSeconds(3);
    EXPECT_EQ(ends, 1) << "the end was raised twice";
    EXPECT_TRUE(SkipEvents().empty());
}

// The clock runs out during a conversation of the level: it stops where it stands, its end never
// comes, so nothing it leads to (a ceremony, a speech that completes the level) plays.
TEST_F(DialoguesPointTest, ALostLevelEndsItsConversationWithoutItsEnd) {
    BuildStory({.timer = true, .time = 2});
    RunToGameStart();
    game::DialoguesPoint& p = Point({{"很长的一句话", 3.0f, 0}, {"第二句", 3.0f, 1}}, true);
    p.Owner().transform().SetParent(&scene.Level(0, 0).Owner().transform(), false);
    int ends = 0;
    p.onAllDialoguesComplete.AddListener([&] {
        ++ends;
        scene.manager->StartLevelEndScene();
    });
    p.StartDialogues();
    ASSERT_TRUE(RunUntil([&] { return scene.manager->gameOverFlag; }, 5));
    RunSeconds(10);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(Shown(scene.hud->_DialoguesScreen));
    EXPECT_FALSE(Shown(scene.hud->_CutSceneSkipBtn));
    EXPECT_FALSE(LogHas("GameComplete"));
    EXPECT_TRUE(Shown(scene.hud->_GameOverScreen));
}

}  // namespace
}  // namespace story_test
