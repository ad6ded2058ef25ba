#include "EngineFixture.h"
#include "NpcTestSupport.h"
#include "characters/SimpleFollowingAI.h"

namespace {
using game::SimpleFollowingAI;
using npc_test::NpcWorld;
using platform::SceneObject;
using platform::Vec3;

class SimpleFollowingAITest : public testing_support::EngineFixture {
  protected:
    SimpleFollowingAITest() : world(engine()) { point = &engine().CreateObject("Point"); }

    // A friend at the origin; the point where the test puts it. `authored` makes it the friend's
    // target from the start.
    SimpleFollowingAI& Friend(float stopping, bool authored) {
        auto& f = world.Character<SimpleFollowingAI>("Friend", Vec3(0));
        f.Owner().GetComponent<platform::NavAgent>()->stoppingDistance = stopping;
        if (authored) f.target = &point->transform();
        return f;
    }
    static bool Idle(const SimpleFollowingAI& f) {
        return NpcWorld::Bool(*f.animator, "Idle") && !NpcWorld::Bool(*f.animator, "Run");
    }
    static bool Running(const SimpleFollowingAI& f) {
        return !NpcWorld::Bool(*f.animator, "Idle") && NpcWorld::Bool(*f.animator, "Run");
    }

    NpcWorld world;
    SceneObject* point = nullptr;
};

TEST_F(SimpleFollowingAITest, WithoutATargetItStandsStillUntilSent) {
    auto& f = Friend(1, false);
    point->transform().localPosition = Vec3(10, 0, 0);
    Frame();  // placed on the mesh
    const Vec3 placed = f.transform().position();
    EXPECT_LT(glm::distance(placed, Vec3(0)), 0.05f);
    RunSeconds(2);
    EXPECT_EQ(f.transform().position(), placed);
    EXPECT_FALSE(Running(f));
    f.MoveToTarget(&point->transform());
    EXPECT_TRUE(Running(f));
    RunSeconds(0.5);
    EXPECT_GT(f.transform().position().x, 0.5f);
}

// Runs to the point and idles once within the stopping distance; one already there just idles.
TEST_F(SimpleFollowingAITest, IdlesWithinItsStoppingDistance) {
    struct Case {
        const char* what;
        float stopping, pointAt;
        bool authored;
        float endsAt;  // x where it stands
    };
    const Case cases[] = {
        {"told to go", 2, 10, false, 8},
        {"authored target", 2, 10, true, 8},
        {"no stopping distance", 0, 10, false, 10},
        {"already close enough", 3, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        point->transform().localPosition = Vec3(c.pointAt, 0, 0);
        auto& f = Friend(c.stopping, c.authored);
        Frame();
        if (!c.authored) f.MoveToTarget(&point->transform());
        ASSERT_TRUE(RunUntil([&] { return Idle(f); }, 10));
        RunSeconds(0.5);
        EXPECT_NEAR(f.transform().position().x, c.endsAt, 0.15f);
        EXPECT_TRUE(Idle(f));
        EXPECT_EQ(f.agent->velocity(), Vec3(0.0f));
        engine().Destroy(f.Owner());
        Frame();
    }
}

// The destination is where the point was when sent: it does not chase the point afterwards.
TEST_F(SimpleFollowingAITest, DestinationIsTakenOnce) {
    point->transform().localPosition = Vec3(6, 0, 0);
    auto& f = Friend(0, false);
    Frame();
    f.MoveToTarget(&point->transform());
    point->transform().localPosition = Vec3(-6, 0, 6);
    ASSERT_TRUE(RunUntil([&] { return Idle(f); }, 10));
    EXPECT_NEAR(f.transform().position().x, 6.0f, 0.1f);
    EXPECT_NEAR(f.transform().position().z, 0.0f, 0.1f);
}

}  // namespace
