#include <algorithm>

#include "EngineFixture.h"
#include "NpcTestSupport.h"
#include "characters/FriendOnCycleAI.h"
#include "characters/IKAnimation.h"

namespace {
using game::FriendOnCycleAI;
using npc_test::NpcWorld;
using platform::SceneObject;
using platform::Vec3;

class FriendOnCycleAITest : public testing_support::EngineFixture {
  protected:
    FriendOnCycleAITest() : world(engine()) { bicycle = &engine().CreateObject("Bicycle"); }

    // A friend at `at` riding after the bicycle, rider and bicycle on one animator.
    FriendOnCycleAI& Friend(Vec3 at, float stopping, float speed = 4) {
        auto& f = world.Character<FriendOnCycleAI>("Friend", at);
        auto& agent = *f.Owner().GetComponent<platform::NavAgent>();
        agent.stoppingDistance = stopping;
        agent.speed = speed;
        auto& animator = *f.Owner().GetComponent<platform::Animator>();
        animator.SetController(engine().assets().Load<platform::AnimatorController>("animators/cycle.json"));
        f.playerAnimator = f.cycleAnimator = &animator;
        f.playerIk = &f.Owner().AddComponent<game::IKAnimation>();
        f.target = &bicycle->transform();
        return f;
    }
    static float Gap(const FriendOnCycleAI& f, const SceneObject& to) {
        return glm::distance(f.transform().position(), to.transform().position());
    }
    // What the player sees agrees with what the friend does: pedalling with the foot on the pedal,
    // or standing with the foot down.
    static void ExpectShown(const FriendOnCycleAI& f, bool moving) {
        EXPECT_EQ(f.moving(), moving);
        EXPECT_FLOAT_EQ(f.playerAnimator->GetFloat(f.playerAnimator->ParameterId("speed")),
                        moving ? 2.0f : 0.0f);
        EXPECT_EQ(f.cycleAnimator->CurrentStateName(0), moving ? "CycleMove" : "CycleIdle");
        EXPECT_FLOAT_EQ(f.playerIk->leftFootWeight, moving ? 1.0f : 0.0f);
    }

    NpcWorld world;
    SceneObject* bicycle = nullptr;
};

// A wall between the friend and the bicycle: the friend rides round it, never through it, and
// stands within its stopping distance once there.
TEST_F(FriendOnCycleAITest, RidesRoundAnObstacleAndIdlesWithinStoppingDistance) {
    world.Obstacle(Vec3(0, 0, 0), Vec3(1, 2, 10));
    bicycle->transform().localPosition = Vec3(6, 0, 0);
    auto& f = Friend(Vec3(-6, 0, 0), 2);
    f.Follow(true);
    Frames(3);
    ExpectShown(f, true);
    float widest = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            const Vec3 p = f.transform().position();
            if (std::abs(p.x) < 0.5f) widest = std::max(widest, std::abs(p.z));
            return !f.moving();
        },
        20));
    EXPECT_GT(widest, 5.0f) << "went through the wall";
    RunSeconds(0.5);
    EXPECT_LE(Gap(f, *bicycle), 2.0f + 0.2f);
    EXPECT_GT(Gap(f, *bicycle), 1.5f) << "rode into the bicycle";
    EXPECT_EQ(f.agent->velocity(), Vec3(0.0f));
    ExpectShown(f, false);
}

// The bicycle rides off, stops, rides on: the friend keeps up behind it and stands each time it
// stops, then pedals again.
TEST_F(FriendOnCycleAITest, KeepsUpAndStandsWhenTheBicycleStops) {
    bicycle->transform().localPosition = Vec3(-15, 0, 0);
    auto& f = Friend(Vec3(-17, 0, 0), 2.5f, 6);
    f.Follow(true);
    for (int leg = 0; leg < 2; ++leg) {
        SCOPED_TRACE(leg);
        float furthest = 0;
        for (int i = 0; i < 150; ++i) {  // three seconds at 5 units a second
            bicycle->transform().localPosition += Vec3(5 * static_cast<float>(frameTime), 0, 0);
            Frame();
            furthest = std::max(furthest, Gap(f, *bicycle));
        }
        EXPECT_LT(furthest, 4.5f) << "fell behind";
        EXPECT_TRUE(f.moving());
        EXPECT_GT(f.cycleAnimator->StateTime(0), 2.0f) << "the riding clip keeps starting over";
        ASSERT_TRUE(RunUntil([&] { return !f.moving(); }, 5));
        RunSeconds(1);
        EXPECT_LE(Gap(f, *bicycle), 2.5f + 0.2f);
        EXPECT_LT(f.transform().position().x, bicycle->transform().position().x) << "not behind";
        ExpectShown(f, false);
    }
}

// Until told to follow, or once told to stop, the friend stays where it is, standing.
TEST_F(FriendOnCycleAITest, StandsStillWhenNotFollowing) {
    bicycle->transform().localPosition = Vec3(10, 0, 0);
    auto& f = Friend(Vec3(0), 1);
    Frame();
    const Vec3 start = f.transform().position();
    RunSeconds(1);
    EXPECT_EQ(f.transform().position(), start);
    EXPECT_FALSE(f.moving());

    f.Follow(true);
    RunSeconds(1);
    ASSERT_TRUE(f.moving());
    f.Follow(false);
    RunSeconds(0.5);  // slowing down
    const Vec3 stopped = f.transform().position();
    RunSeconds(1);
    EXPECT_LT(glm::distance(f.transform().position(), stopped), 0.05f);
    ExpectShown(f, false);
}

// The bicycle leaves the mesh: the friend rides on to where it was last seen on the mesh, pedalling
// all the way, and waits there.
TEST_F(FriendOnCycleAITest, WaitsWhereTheBicycleLeftTheMesh) {
    bicycle->transform().localPosition = Vec3(10, 0, 0);
    auto& f = Friend(Vec3(0), 1);
    f.Follow(true);
    RunSeconds(0.3);
    bicycle->transform().localPosition = Vec3(100, 0, 0);
    RunSeconds(0.5);
    EXPECT_TRUE(f.moving());
    ASSERT_TRUE(RunUntil([&] { return !f.moving(); }, 10));
    EXPECT_NEAR(f.transform().position().x, 9.0f, 0.2f);
}

// Nothing to ride to (no bicycle in the level, or one off the mesh): the friend stands rather
// than pedalling on the spot.
TEST_F(FriendOnCycleAITest, StandsStillWithNowhereToRide) {
    struct Case {
        const char* what;
        bool target;
        Vec3 bicycleAt;
    };
    const Case cases[] = {{"no target", false, Vec3(5, 0, 0)},
                          {"target off the mesh", true, Vec3(100, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bicycle->transform().localPosition = c.bicycleAt;
        auto& f = Friend(Vec3(0), 1);
        if (!c.target) f.target = nullptr;
        f.Follow(true);
        RunSeconds(1);
        EXPECT_LT(glm::distance(f.transform().position(), Vec3(0)), 0.05f);
        EXPECT_FALSE(f.moving());
        engine().Destroy(f.Owner());
        Frame();
    }
}

}  // namespace
