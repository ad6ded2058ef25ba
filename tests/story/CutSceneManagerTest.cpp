// Cut scenes: their timeline by type, the camera they bring, skipping and its analytics, voices.
#include <gtest/gtest.h>

#include <optional>

#include "StoryFixture.h"
#include "anim/Animator.h"
#include "core/Log.h"
#include "mission/LevelBasedParams.h"
#include "progress/PrefsHandler.h"
#include "render/Camera.h"
#include "scene/AssetCache.h"
#include "scene/SceneLoader.h"

namespace story_test {
namespace {

using Type = game::CutSceneManager::CutSceneType;
constexpr double kFrame = 0.021;

class CutSceneManagerTest : public StoryFixture {
  protected:
    float FadeAlpha() { return scene.hud->_FadePanel->color.a; }
};

// A level's start scene without a conversation: the ending at 1 s, darkening and OnEnds at 2 s,
// clearing, the objective and the scene switched off at 3 s. Its own camera is the view while it
// plays and the player's after. Not skippable, it leaves the skip button and its target alone.
TEST_F(CutSceneManagerTest, LevelStartSceneEndsAtOneDarkensAtTwoAndHandsOverAtThree) {
    BuildStory({.levelStartCutScene = true});
    platform::SceneObject& cut = *scene.Level(0, 0).levelStartCutScene;
    game::CutSceneManager& c = CutScene(cut, Type::LevelStart, false);
    auto& camera = cut.CreateChild("Camera").AddComponent<platform::Camera>();
    camera.priority = 10;
    double on = -1, onEnds = -1, ending = -1, darkening = -1, objective = -1, off = -1;
    c.OnCutSceneStart.AddListener([&] { on = Now(); });
    c.OnEnds.AddListener([&] { onEnds = Now(); });
    bool cameraInView = true, skipSeen = false;
    platform::SceneObject& earlier = engine().CreateObject("EarlierScene");
    scene.manager->_ActiveCutScene = &earlier;
    while (off < 0 && Now() < 10) {
        Frame();
        skipSeen = skipSeen || Shown(scene.hud->_CutSceneSkipBtn);
        if (ending < 0 && platform::Log::Contains("CutSceneEnds")) ending = Now();
        if (darkening < 0 && onEnds >= 0 && FadeAlpha() < 0.1f) darkening = Now();
        if (objective < 0 && Shown(scene.hud->_ObjectiveScreen)) objective = Now();
        if (cut.activeSelf())
            cameraInView = cameraInView && platform::Camera::InView(engine().Roots()) == &camera;
        if (!cut.activeSelf()) off = Now();
    }
    ASSERT_GE(on, 0);
    EXPECT_NEAR(ending - on, 1, kFrame);
    EXPECT_NEAR(onEnds - on, 2, kFrame);
    EXPECT_NEAR(darkening - on, 2, kFrame);
    EXPECT_NEAR(objective - on, 3, kFrame);
    EXPECT_NEAR(off - on, 3, kFrame);
    EXPECT_GT(FadeAlpha(), 0.9f);  // black, and clearing from here
    RunSeconds(1);
    EXPECT_LT(FadeAlpha(), 0.1f);
    EXPECT_TRUE(cameraInView);
    EXPECT_FALSE(skipSeen) << "a scene that may not be skipped offered the skip button";
    EXPECT_EQ(scene.manager->_ActiveCutScene, &earlier);
    RunToGameStart();
    EXPECT_EQ(platform::Camera::InView(engine().Roots()), scene.camera);
}

// An authored event hands one set of objects over to another: the cut scene's pair, one switched on
// and the other off, either of them optional.
TEST_F(CutSceneManagerTest, ObjectsToEnableDisableSwitchesTheAuthoredPair) {
    const struct {
        const char* pair;
        bool afterOn, beforeOn;
    } cases[] = {
        {R"("forEnabling": "After", "forDisabling": "Before")", true, false},
        {R"("forEnabling": "After")", true, true},
        {R"("forDisabling": "Before")", false, false},
        {"", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pair);
        const std::string text = std::string(R"({"objects": [
            {"name": "Cut", "active": false, "components": [{"type": "CutSceneManager", )") +
                                 c.pair + (*c.pair ? ", " : "") + R"("OnEnds": [
                {"target": "Cut", "component": "CutSceneManager", "method": "ObjectsToEnableDisable"}]}]},
            {"name": "Before"}, {"name": "After", "active": false}]})";
        std::vector<platform::SceneObject*> roots;
        for (auto& root : platform::SceneLoader::LoadString(engine(), text, "scenes/handover.json"))
            roots.push_back(&engine().AddRoot(std::move(root)));
        platform::SceneObject& cut = *roots[0];
        cut.GetComponent<game::CutSceneManager>()->OnEnds.Invoke();
        EXPECT_EQ(roots[2]->activeSelf(), c.afterOn);
        EXPECT_EQ(roots[1]->activeSelf(), c.beforeOn);
        for (platform::SceneObject* r : roots) engine().Destroy(*r);
        Frame();
    }
}

// A level's end scene reaches the completion flow after its two waits, which then adds its own
// second; a fail scene reaches the fail flow the same way. Both stay on.
TEST_F(CutSceneManagerTest, CompleteAndFailScenesHandOverAfterTheirWaits) {
    const struct {
        Type type;
        const char* log;
        platform::SceneObject* game::GamePlayUIManager::*screen;
        double screenAfter;  // seconds after the hand-over
    } cases[] = {{Type::LevelComplete, "GameComplete", &game::GamePlayUIManager::_GameCompleteScreen, 2},
                 {Type::GameOver, "GameOver", &game::GamePlayUIManager::_GameOverScreen, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.log);
        game::PrefsHandler::CurrentLevel(0);  // the completion before moved it on
        BuildStory({.levelEndCutScene = true});
        RunToGameStart();
        platform::SceneObject& cut = *scene.Level(0, 0).levelEndCutScene;
        game::CutSceneManager& c = CutScene(cut, k.type, false);
        c.cutSceneEndWaitTime = 1.5f;
        const std::size_t before = platform::Log::Count(k.log);
        const double start = Now();
        cut.SetActive(true);
        ASSERT_TRUE(RunUntil([&] { return platform::Log::Count(k.log) > before; }, 10));
        EXPECT_NEAR(Now() - start, 1 + 1.5, kFrame);
        const double handOver = Now();
        ASSERT_TRUE(RunUntil([&] { return Shown(scene.hud->*k.screen); }, 10));
        EXPECT_NEAR(Now() - handOver, k.screenAfter, kFrame);
        EXPECT_TRUE(cut.activeSelf());
        for (auto& root : engine().Roots()) engine().Destroy(*root);
        Frame();
        participants.clear();
    }
}

// A skip during the scene's conversation ends it cutSceneEndWaitTime later with the usual hand-over,
// stops the lines, and however many times an ending is asked for, the scene hands over once; a
// skip once the ending has begun raises nothing.
TEST_F(CutSceneManagerTest, SkipsEndTheSceneOnceWithItsHandOver) {
    const struct {
        const char* name;
        std::vector<double> skipsAt;  // seconds after the scene is switched on
        bool conversationShown;
    } cases[] = {{"during the conversation", {2.5}, true},
                 {"during the start wait", {0.5}, false},
                 {"twice, the second during the ending", {2.5, 3.0}, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        BuildStory({.levelStartCutScene = true});
        platform::SceneObject& cut = *scene.Level(0, 0).levelStartCutScene;
        game::CutSceneManager& c =
            CutScene(cut, Type::LevelStart, true,
                     {{"第一句", 1, 0, 0.5f}, {"第二句", 1, 1, 0.5f}, {"第三句", 1, 0, 0.5f}});
        int ends = 0, skips = 0;
        bool screenSeen = false;
        c.OnEnds.AddListener([&] { ++ends; });
        c.OnSkip.AddListener([&] { ++skips; });
        double on = -1;
        c.OnCutSceneStart.AddListener([&] { on = Now(); });
        ASSERT_TRUE(RunUntil([&] { return on >= 0; }, 1));  // the level set-up switches the scene on
        std::size_t next = 0;
        double lastSkip = -1;
        while (cut.activeSelf() && Now() < on + 10) {
            if (next < k.skipsAt.size() && Now() - on >= k.skipsAt[next]) {
                scene.hud->CutSceneSkipBtnClicked();
                if (next == 0) lastSkip = Now();
                ++next;
            }
            Frame();
            screenSeen = screenSeen || Shown(scene.hud->_DialoguesScreen);
        }
        EXPECT_NEAR(Now() - lastSkip, 1 + 1, kFrame);  // the end wait, then the fade's dark second
        EXPECT_EQ(screenSeen, k.conversationShown);
        RunSeconds(2);
        EXPECT_FALSE(Shown(scene.hud->_CutSceneSkipBtn)) << "the skip button outlived the scene";
        EXPECT_EQ(Box(1).text, "") << "the second line came after the skip";
        RunToGameStart();
        EXPECT_EQ(scene.ObjectiveText(), testing_support::StatementOf(0, 0));
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(skips, 1) << "a skip once the ending has begun does nothing";
        EXPECT_EQ(SkipEvents().front(),
                  "Mode Freshman Level 1 CutSceneType CutSceneManager CutScenePlacement LevelStart");
        for (auto& root : engine().Roots()) engine().Destroy(*root);
        Frame();
        engine().analytics().Clear();
        participants.clear();
    }
}

// A skip while the conversation of a scene that stays on is already closing: it closes once and the
// level completes once.
TEST_F(CutSceneManagerTest, ASkipWhileTheConversationClosesClosesItOnce) {
    BuildStory({.levelEndCutScene = true});
    RunToGameStart();
    platform::SceneObject& cut = *scene.Level(0, 0).levelEndCutScene;
    game::CutSceneManager& c = CutScene(cut, Type::LevelComplete, true, {{"再见", 0.2f, 0, 0.1f}});
    const std::size_t closes = platform::Log::Count("AllDialoguesComplete");
    const std::size_t completions = platform::Log::Count("GameComplete");
    double announced = -1;
    c.dialoguesSystem->onAllDialoguesComplete.AddListener([&] { announced = Now(); });
    cut.SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return announced >= 0; }, 10));
    RunSeconds(0.5);  // into the close's wait
    scene.hud->CutSceneSkipBtnClicked();
    RunSeconds(6);
    EXPECT_EQ(platform::Log::Count("AllDialoguesComplete"), closes + 1);
    EXPECT_EQ(platform::Log::Count("GameComplete"), completions + 1);
    EXPECT_TRUE(Shown(scene.hud->_GameCompleteScreen));
}

// The skip event names the kind and the placement of what the skip button acts on.
TEST_F(CutSceneManagerTest, SkipAnalyticsNameTheSceneKindAndPlacement) {
    BuildStory();
    const struct {
        std::optional<Type> cutScene;
        bool point;
        const char* wanted;
    } cases[] = {
        {Type::GameStart, false, "CutSceneType CutSceneManager CutScenePlacement GameStart"},
        {Type::LevelStart, false, "CutSceneType CutSceneManager CutScenePlacement LevelStart"},
        {Type::LevelComplete, false, "CutSceneType CutSceneManager CutScenePlacement LevelComplete"},
        {Type::GameOver, false, "CutSceneType CutSceneManager CutScenePlacement GameOver"},
        {Type::Custom, false, "CutSceneType CutSceneManager CutScenePlacement Custom"},
        {std::nullopt, true, "CutSceneType DialoguesPoint CutScenePlacement Custom"},
        {std::nullopt, false, "CutSceneType CutSceneManager CutScenePlacement Custom"},
    };
    for (const auto& k : cases) {
        platform::SceneObject& object = engine().CreateObject("Target");
        object.SetActive(false);
        if (k.cutScene) object.AddComponent<game::CutSceneManager>().cutSceneType = *k.cutScene;
        if (k.point) object.AddComponent<game::DialoguesPoint>();
        scene.manager->_ActiveCutScene = &object;
        engine().analytics().Clear();
        scene.manager->GASkipCutSceneEvent();
        EXPECT_EQ(SkipEvents(), std::vector<std::string>{std::string("Mode Freshman Level 1 ") + k.wanted});
    }
}

// A line's voice waits for nobody: while the speaker still plays the last clip, the next line
// goes unvoiced; once that clip is over, the next line is heard.
TEST_F(CutSceneManagerTest, AVoiceClipIsNotReplacedWhileTheLastOnePlays) {
    const struct {
        float firstClip;
        unsigned plays;
        const char* lastHeard;
    } cases[] = {{3.0f, 1, "line0"}, {0.1f, 2, "line1"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.firstClip);
        BuildStory();
        platform::SceneObject& cut = engine().CreateObject("Scene");
        cut.SetActive(false);
        game::CutSceneManager& c =
            CutScene(cut, Type::Custom, false, {{"一", 0.2f, 0, k.firstClip}, {"二", 0.2f, 0, 1}});
        cut.SetActive(true);
        ASSERT_TRUE(RunUntil([&] { return c.EndingStarted(); }, 20));
        const platform::AudioSource& voice = *participants[0]._AudioSource;
        EXPECT_EQ(voice.plays(), k.plays);
        EXPECT_EQ(voice.lastPlayedName(), k.lastHeard);
        EXPECT_EQ(voice.bus, platform::AudioSource::Bus::Voices)
            << "a spoken line, which music and effects duck under";
        EXPECT_EQ(participants[1]._AudioSource->plays(), 0u);
        for (auto& root : engine().Roots()) engine().Destroy(*root);
        Frame();
        participants.clear();
    }
}

// The figures of the content talk while their scene plays and bow once "EndAction" is switched on.
TEST_F(CutSceneManagerTest, AFigureTalksUntilEndActionThenBows) {
    engine().SetContentRoot(CAMPUS_CONTENT_DIR);
    platform::SceneObject& figure = engine().CreateObject("Figure");
    figure.SetActive(false);
    for (const char* part : {"Torso", "ArmL", "ArmR"}) figure.CreateChild(part);
    figure.Find("Torso")->CreateChild("Head");
    auto& animator = figure.AddComponent<platform::Animator>();
    animator.controller = {engine().assets().Load<platform::AnimatorController>("animators/figure.json"),
                           "animators/figure.json"};
    figure.SetActive(true);  // as its cut scene is switched on
    RunSeconds(1);
    EXPECT_EQ(animator.CurrentStateName(0), "Talk");
    animator.SetBoolOn("EndAction");
    RunSeconds(1);
    EXPECT_EQ(animator.CurrentStateName(0), "Bow");
}

}  // namespace
}  // namespace story_test
