// The HUD's arrow to the current step's goal: hidden while the goal is on screen, at the screen's
// edge pointing towards it while it is not, and gone once the goal is reached.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "characters/PlayerController.h"
#include "core/SceneObject.h"
#include "game/ComponentTypes.h"
#include "mission/GamePlayManager.h"
#include "progress/PrefsHandler.h"
#include "render/Camera.h"
#include "scene/Scenes.h"
#include "screens/GoalArrow.h"
#include "screens/StepGoal.h"
#include "ui/Image.h"
#include "ui/UiLayout.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

class GoalArrowTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        // The view: at the origin looking along +z (north), the game's field of view.
        SceneObject& eye = engine().CreateObject("PlayerCamera");
        camera = &eye.AddComponent<platform::Camera>();
        SceneObject& levels = engine().CreateObject("Levels");
        SceneObject& zone = levels.CreateChild("Zone");
        goal = &zone.AddComponent<game::StepGoal>();
        SceneObject& hud = engine().CreateObject("HUD");
        arrowObject = &hud.CreateChild("Arrow");
        layout = &arrowObject->AddComponent<platform::UiLayout>();
        image = &arrowObject->AddComponent<platform::Image>();
        arrow = &hud.AddComponent<game::GoalArrow>();
        arrow->cameras = {camera};
        arrow->goals = &levels;
        arrow->arrow = arrowObject;
        for (int d = 0; d < 8; ++d)
            arrow->sprites.push_back({"pictures/goal_arrow_" + std::to_string(d) + ".png"});
        Frame();
    }
    void PlaceGoal(const Vec3& at) {
        goal->transform().SetPosition(at);
        Frame();
    }

    platform::Camera* camera = nullptr;
    game::StepGoal* goal = nullptr;
    SceneObject* arrowObject = nullptr;
    platform::UiLayout* layout = nullptr;
    platform::Image* image = nullptr;
    game::GoalArrow* arrow = nullptr;
};

TEST_F(GoalArrowTest, PointsTowardsAnOffScreenGoalAndHidesWhileItIsOnScreen) {
    const float halfWidth = 640 - arrow->margin;
    const float halfHeight = 360 - arrow->margin;
    struct Case {
        const char* where;
        Vec3 at;
        bool shown;
        int direction;  // the sprite: 0 right, 2 up, 4 left, 6 down
        float x, y;     // where on the edge, from the centre (y down); NAN where not pinned
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, false, 0, 0, 0},
        {"ahead and a little right, within the picture", {5, 1, 10}, false, 0, 0, 0},
        {"far to the right", {30, 0, 10}, true, 0, halfWidth, 0},
        {"far to the left", {-30, 0, 10}, true, 4, -halfWidth, 0},
        {"high above", {0, 40, 10}, true, 2, 0, -halfHeight},
        {"right behind, to the right", {3, 0, -10}, true, 0, halfWidth, 0},
        {"behind, to the left", {-3, 0, -10}, true, 4, -halfWidth, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        PlaceGoal(c.at);
        ASSERT_EQ(arrowObject->activeSelf(), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(image->sprite.path, "pictures/goal_arrow_" + std::to_string(c.direction) + ".png");
        EXPECT_NEAR(layout->position.x, c.x, 0.5f);
        EXPECT_NEAR(layout->position.y, c.y, 0.5f);
    }
}

TEST_F(GoalArrowTest, ADiagonalGoalPointsDiagonallyFromTheCorner) {
    PlaceGoal({40, 40 * 9.0f / 16.0f, 10});  // out along the picture's diagonal, up and right
    ASSERT_TRUE(arrowObject->activeSelf());
    EXPECT_EQ(image->sprite.path, "pictures/goal_arrow_1.png");
    EXPECT_GT(layout->position.x, 0);
    EXPECT_LT(layout->position.y, 0);
}

TEST_F(GoalArrowTest, HidesOnceTheStepIsOffOrTheViewIsNotThePlayers) {
    PlaceGoal({30, 0, 10});
    ASSERT_TRUE(arrowObject->activeSelf());
    goal->Owner().SetActive(false);  // walked into: the step is done
    Frame();
    EXPECT_FALSE(arrowObject->activeSelf());
    // Switched on again (the step armed anew), it is a goal again.
    goal->Owner().SetActive(true);
    Frame();
    EXPECT_TRUE(arrowObject->activeSelf());
    // A cut scene's own camera has the view: no arrow over it.
    camera->Owner().SetActive(false);
    Frame();
    EXPECT_FALSE(arrowObject->activeSelf());
}

// As authored: the HUD's arrow follows the player's camera to the first step of Freshman 1, the
// school gate, whose ring and beacon show until the player walks in.
class AuthoredGoalArrowTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        game::RegisterComponentTypes();
        engine().SetContentRoot(CAMPUS_CONTENT_DIR);
        game::PrefsHandler::CurrentMode(0);
        game::PrefsHandler::CurrentLevel(0);
        game::PrefsHandler::SetBool(game::PrefsHandler::startingCutSceneString, true);
        engine().scenes().Load(2);
        Frames(2);
        ASSERT_NE(game::GamePlayManager::instance(engine()), nullptr);
        game::GamePlayManager::instance(engine())->GameStart();
        Frames(2);
    }
};

TEST_F(AuthoredGoalArrowTest, PointsToTheSchoolGateFromBehindAndHidesFacingIt) {
    SceneObject* view = engine().Find("PlayerCamera");
    SceneObject* arrow = engine().Find("HUD/GoalArrow/Arrow");
    SceneObject* zone = engine().Find("Levels/Freshman/Level1/Step1/Zone");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(view->ActiveInHierarchy());
    SceneObject* ring = zone->Find("Goal");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->ActiveInHierarchy());
    // The view is held where the test puts it: the follow camera would turn it back.
    const Vec3 gate = zone->transform().position();
    const Vec3 eye = gate + Vec3(0, 2, -8);
    struct Case {
        const char* facing;
        float yaw;  // degrees from north
        bool shown;
    };
    const Case cases[] = {{"the gate", 0, false}, {"away from it", 180, true}, {"east of it", 90, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        view->transform().SetPosition(eye);
        view->transform().SetEulerAngles({10, c.yaw, 0});
        arrow->GetComponentInParent<game::GoalArrow>()->LateUpdate();
        EXPECT_EQ(arrow->activeSelf(), c.shown);
    }
    // The player walks in: the step is done and its ring and beacon go with it.
    auto* player = game::GamePlayManager::instance(engine())->_CurrentPlayer;
    ASSERT_NE(player, nullptr);
    player->transform().SetPosition(gate);
    Frames(5);
    EXPECT_FALSE(ring->ActiveInHierarchy());
    // The next step, the bookshop, is the goal now, its ring and beacon on.
    SceneObject* next = engine().Find("Levels/Freshman/Level1/Step2/Zone/Goal");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->ActiveInHierarchy());
}

}  // namespace
