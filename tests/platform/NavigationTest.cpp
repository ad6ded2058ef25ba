/*
 * Builds ground from box and sphere colliders, asks the navigation mesh for paths and nearest
 * points, and sends agents over it frame by frame. A NavigationArea marks a collider as ground or
 * obstacle, and a NavigationMesh on the level turns these into the mesh reached through
 * engine().navigation(). The mesh is built as that component is added to an active level, so the
 * ground must be there first, or Rebuild must follow a change. Agents need the mesh before
 * SetDestination can succeed, and then walk as frames pass until arrived() is true.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "device/TempFolder.h"
#include "nav/NavAgent.h"
#include "nav/Navigation.h"
#include "nav/NavigationArea.h"
#include "nav/NavigationMesh.h"
#include "physics/Collider.h"
#include "scene/AssetCache.h"

namespace {
using platform::BoxCollider;
using platform::NavAgent;
using platform::NavigationArea;
using platform::NavigationMesh;
using platform::SceneObject;
using platform::SphereCollider;
using platform::Vec2;
using platform::Vec3;
using testing_support::EngineFixture;

// A 20 x 20 floor with a wall 1 wide and 10 long across the middle (x = 0, z from -5 to 5): a
// walker from x = -5 to x = 5 on the z = 0 line must go round one of its ends.
class NavigationTest : public EngineFixture {
  protected:
    // Does not add the mesh, so that a test can put more obstacles in place before it is built.
    // The floor is 0.2 thick around y = -0.1, which puts its top at y = 0, where the agents stand.
    SceneObject& Level(bool withWall = true) {
        SceneObject& level = engine().CreateObject("Level");
        Box(level, "Floor", Vec3(0, -0.1f, 0), Vec3(20, 0.2f, 20), true);
        if (withWall) Box(level, "Wall", Vec3(0, 1, 0), Vec3(1, 2, 10), false);
        return level;
    }
    static SceneObject& Box(SceneObject& parent, const std::string& name, Vec3 at, Vec3 size, bool walkable) {
        SceneObject& o = parent.CreateChild(name);
        o.transform().localPosition = at;
        o.AddComponent<BoxCollider>().size = size;
        o.AddComponent<NavigationArea>().walkable = walkable;
        return o;
    }
    NavAgent& Agent(Vec3 at, const std::string& name = "Walker") {
        SceneObject& o = engine().CreateObject(name);
        // Placed before the agent is added, since the component wakes inside AddComponent and
        // should find itself at its starting point.
        o.transform().localPosition = at;
        return o.AddComponent<NavAgent>();
    }
    // Half the wall's 1 by 10 footprint on either side of the origin. Height is ignored and the
    // edges themselves do not count as inside.
    bool InWall(const Vec3& p) const { return std::abs(p.x) < 0.5f && std::abs(p.z) < 5.0f; }
};

TEST_F(NavigationTest, AgentWalksRoundAnObstacleToItsDestination) {
    SceneObject& level = Level();
    level.AddComponent<NavigationMesh>();
    ASSERT_TRUE(engine().navigation().HasMesh());
    const Vec3 goal(5, 0, 0);
    const auto walk = engine().navigation().PathLength(Vec3(-5, 0, 0), goal);
    ASSERT_TRUE(walk.has_value());
    // The straight line would be 10 long; by way of (0, 5) it is about 14.14, just above this
    // bound.
    EXPECT_GT(*walk, 14.0f);  // round an end of the wall: at least 2 * sqrt(25 + 25)

    NavAgent& agent = Agent(Vec3(-5, 0, 0));
    ASSERT_TRUE(agent.SetDestination(goal));
    float widest = 0;
    bool touched = false;
    // The condition also gathers data: whenever it is asked, it notes how far out the agent is and
    // whether it is in the wall, so the whole walk is checked and not just its end.
    const bool reached = RunUntil(
        [&] {
            const Vec3 p = agent.transform().position();
            widest = std::max(widest, std::abs(p.z));
            touched = touched || InWall(p);
            return agent.arrived();
        },
        20);
    ASSERT_TRUE(reached);
    const Vec3 end = agent.transform().position();
    // The height is dropped, because only the place on the ground plane matters for arriving.
    EXPECT_LT(glm::distance(Vec3(end.x, 0, end.z), goal), 0.1f);
    EXPECT_FALSE(touched);
    EXPECT_GT(widest, 5.0f + 0.3f);  // kept its radius clear of the wall's end
    EXPECT_EQ(agent.velocity(), Vec3(0.0f));
    // Arrived means standing: it stays where it is.
    RunSeconds(1);
    // Compared exactly, so even a slight drift after arrival fails.
    EXPECT_EQ(agent.transform().position(), end);
}

TEST_F(NavigationTest, AgentStopsWithinItsStoppingDistance) {
    Level(false).AddComponent<NavigationMesh>();
    for (float stopping : {0.0f, 1.0f, 3.0f}) {
        SCOPED_TRACE(stopping);
        NavAgent& agent = Agent(Vec3(-6, 0, 0));
        agent.stoppingDistance = stopping;
        ASSERT_TRUE(agent.SetDestination(Vec3(6, 0, 0)));
        ASSERT_TRUE(RunUntil([&] { return agent.arrived(); }, 20));
        // Half a second more, so that an agent still coasting after it reports arrival would be
        // caught by the bounds below.
        RunSeconds(0.5);
        const float left = 6.0f - agent.transform().position().x;
        // A stopping distance of 0 cannot be met exactly, so at least 0.05 is assumed: the limits
        // are 0.1, 1.05 and 3.05 for the three rounds.
        EXPECT_LE(left, std::max(stopping, 0.05f) + 0.05f);
        // With a stopping distance of 3 at least 2.7 must be left, so walking right up to the goal
        // fails.
        EXPECT_GE(left, stopping - 0.3f);  // does not walk on into what it was sent to
        EXPECT_LE(agent.remainingDistance(), std::max(stopping, 0.05f) + 0.05f);
        engine().Destroy(agent.Owner());
        // Destroy waits for the end of a frame; without this one the next round's walker would
        // start with the old one still in the world.
        Frame();
    }
}

TEST_F(NavigationTest, StoppedAgentHoldsStillAndGoesOnWhenReleased) {
    Level(false).AddComponent<NavigationMesh>();
    NavAgent& agent = Agent(Vec3(-6, 0, 0));
    ASSERT_TRUE(agent.SetDestination(Vec3(6, 0, 0)));
    RunSeconds(1);
    agent.isStopped = true;
    // One frame lets the stop take effect before the place to hold is read.
    Frame();
    const Vec3 held = agent.transform().position();
    EXPECT_GT(held.x, -5.0f);
    RunSeconds(1);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_EQ(agent.velocity(), Vec3(0.0f));
    // No new destination is given: the agent must have kept the old one while it was stopped.
    agent.isStopped = false;
    EXPECT_TRUE(RunUntil([&] { return agent.arrived(); }, 20));
}

TEST_F(NavigationTest, AgentMovedByTheGameWalksOnFromWhereItWasPut) {
    Level(false).AddComponent<NavigationMesh>();
    NavAgent& agent = Agent(Vec3(-6, 0, -6));
    ASSERT_TRUE(agent.SetDestination(Vec3(6, 0, 6)));
    RunSeconds(0.5);
    // Puts the agent at another corner in mid-walk. A frame later it must still be near x = 6, not
    // pulled back to where the navigation last had it.
    agent.transform().SetPosition(Vec3(6, 0, -6));
    Frame();
    EXPECT_NEAR(agent.transform().position().x, 6.0f, 0.2f);
    ASSERT_TRUE(RunUntil([&] { return agent.arrived(); }, 20));
    EXPECT_NEAR(agent.transform().position().z, 6.0f, 0.1f);
}

// Ground that gives no mesh: an error in the log, and agents that stand where they are.
TEST_F(NavigationTest, UnbuildableMeshLeavesAgentsStandingStill) {
    struct Case {
        const char* what;
        bool floor;
        Vec3 coverSize;  // an obstacle over the middle; zero for none
        float cellSize;
        const char* error;
    };
    // The 30 by 30 cover is larger than the 20 by 20 floor, so carving leaves nothing. Cells of
    // 0.001 would need 20000 along a side, or 400 million in all.
    const Case cases[] = {
        {"no walkable ground", false, Vec3(0), 0.2f,
         "Navigation: no mesh for Level: there is no walkable ground"},
        {"all carved away", true, Vec3(30, 3, 30), 0.2f,
         "Navigation: no mesh for Level: no walkable area is left after carving"},
        {"too fine a grid", true, Vec3(0), 0.001f,
         "Navigation: no mesh for Level: the ground is too large for its cell size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this an error logged by an earlier row could satisfy the check below.
        platform::Log::Clear();
        SceneObject& level = engine().CreateObject("Level");
        if (c.floor) Box(level, "Floor", Vec3(0, -0.1f, 0), Vec3(20, 0.2f, 20), true);
        if (c.coverSize != Vec3(0)) Box(level, "Cover", Vec3(0, 1, 0), c.coverSize, false);
        // In the last row this already builds a mesh with the default cell size, so the failed
        // Rebuild must also take the earlier mesh away.
        auto& mesh = level.AddComponent<NavigationMesh>();
        mesh.cellSize = c.cellSize;
        EXPECT_FALSE(mesh.Rebuild());
        EXPECT_FALSE(engine().navigation().HasMesh());
        EXPECT_TRUE(LogHas(c.error)) << (platform::Log::Lines().empty() ? ""
                                                                        : platform::Log::Lines().back().text);
        NavAgent& agent = Agent(Vec3(1, 0, 1));
        // Without a mesh the order is refused, and the agent must stay exactly where it was put.
        EXPECT_FALSE(agent.SetDestination(Vec3(5, 0, 5)));
        RunSeconds(1);
        EXPECT_EQ(agent.transform().position(), Vec3(1, 0, 1));
        EXPECT_FALSE(agent.onMesh());
        EXPECT_EQ(agent.velocity(), Vec3(0.0f));
        engine().Destroy(level);
        engine().Destroy(agent.Owner());
        // Carries out both queued destroys, so the next row starts without this level and agent.
        Frame();
    }
}

// A level switched off takes its mesh with it; switched on again, it builds it anew.
TEST_F(NavigationTest, MeshFollowsItsLevelBeingSwitchedOffAndOn) {
    SceneObject& level = Level();
    level.AddComponent<NavigationMesh>();
    NavAgent& agent = Agent(Vec3(-5, 0, 0));
    ASSERT_TRUE(agent.SetDestination(Vec3(5, 0, 0)));
    RunSeconds(0.5);
    // The mesh goes within this call, without a frame; the agent in mid-walk then has to stand
    // still.
    level.SetActive(false);
    EXPECT_FALSE(engine().navigation().HasMesh());
    const Vec3 held = agent.transform().position();
    RunSeconds(1);
    EXPECT_EQ(agent.transform().position(), held);
    // The mesh is back before SetActive returns, and an agent made while the first mesh existed
    // must be able to walk on the new one.
    level.SetActive(true);
    EXPECT_TRUE(engine().navigation().HasMesh());
    EXPECT_TRUE(agent.SetDestination(Vec3(5, 0, 0)));
    EXPECT_TRUE(RunUntil([&] { return agent.arrived(); }, 20));
}

// Round obstacles (balls, capsules) are carved as well as boxes, and inactive ones are not.
TEST_F(NavigationTest, RoundAndInactiveObstacles) {
    SceneObject& level = Level(false);
    SceneObject& pillar = level.CreateChild("Pillar");
    pillar.AddComponent<SphereCollider>().radius = 2.0f;
    pillar.AddComponent<NavigationArea>().walkable = false;
    SceneObject& off = level.CreateChild("Off");
    off.transform().localPosition = Vec3(6, 0, 6);
    off.AddComponent<SphereCollider>().radius = 2.0f;
    off.AddComponent<NavigationArea>().walkable = false;
    // Switched off before the mesh is added, so the build sees it as inactive.
    off.SetActive(false);
    level.AddComponent<NavigationMesh>();
    auto& nav = engine().navigation();
    ASSERT_TRUE(nav.HasMesh());
    // The nearest ground to the pillar's middle is its radius and the walker's out.
    const auto nearPillar = nav.NearestPoint(Vec3(0, 0, 0), 3.0f);
    ASSERT_TRUE(nearPillar.has_value());
    EXPECT_GT(glm::length(Vec2(nearPillar->x, nearPillar->z)), 2.3f);
    const auto round = nav.PathLength(Vec3(-5, 0, 0), Vec3(5, 0, 0));
    ASSERT_TRUE(round.has_value());
    // The straight line is 10. Keeping 2.3 from the pillar's middle makes it about 11.1: two
    // tangents of 4.44 and an arc of 2.2.
    EXPECT_GT(*round, 10.5f);
    // Had the switched-off ball been carved, the nearest ground would be at least 2 away, far
    // outside this reach of 0.1.
    const auto onOff = nav.NearestPoint(Vec3(6, 0, 6), 0.1f);
    ASSERT_TRUE(onOff.has_value());
}

// A level can walk a place the scene keeps for every level: the shared place's wall is carved out
// of the level's floor, and a switched-off place gives nothing.
TEST_F(NavigationTest, SharedPlacesCountAsTheLevelsOwn) {
    SceneObject& level = Level(false);
    SceneObject& campus = engine().CreateObject("Campus");
    Box(campus, "Wall", Vec3(0, 1, 0), Vec3(1, 2, 10), false);
    auto& mesh = level.AddComponent<NavigationMesh>();
    // Campus is not a child of the level, so it counts only through this list. The list is filled
    // after the component was added, hence the Rebuild, and the null entry must be skipped.
    mesh.sharedAreas = {&campus, nullptr};
    ASSERT_TRUE(mesh.Rebuild());
    const auto round = engine().navigation().PathLength(Vec3(-5, 0, 0), Vec3(5, 0, 0));
    ASSERT_TRUE(round.has_value());
    EXPECT_GT(*round, 14.0f);

    campus.SetActive(false);
    ASSERT_TRUE(mesh.Rebuild());
    const auto straight = engine().navigation().PathLength(Vec3(-5, 0, 0), Vec3(5, 0, 0));
    ASSERT_TRUE(straight.has_value());
    // With the wall gone the way is the straight 10 again, against more than 14 round it.
    EXPECT_LT(*straight, 10.5f);
}

// The crowd drives the animator's speed: running while it walks, zero once it stands.
TEST_F(NavigationTest, AgentGivesItsAnimatorItsSpeed) {
    platform::TempFolder folder;
    std::filesystem::create_directory(folder.path() / "animators");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the controller is loaded.
    std::ofstream(folder.path() / "animators/walker.json")
        << R"({ "parameters": [ { "name": "Speed", "type": "Float" } ], "clips": [ { "name": "Idle", "length": 1 } ],
               "layers": [ { "name": "Base", "states": [ { "name": "Idle", "clip": "Idle" } ] } ] })";
    engine().SetContentRoot(folder.path().string());
    Level(false).AddComponent<NavigationMesh>();
    NavAgent& agent = Agent(Vec3(-6, 0, 0));
    auto& animator = agent.Owner().AddComponent<platform::Animator>();
    animator.SetController(engine().assets().Load<platform::AnimatorController>("animators/walker.json"));
    agent.animator = &animator;
    // At 2 units a second the 12 units take about 6 seconds, so the reading after 2 seconds falls
    // in the middle of the walk.
    agent.speed = 2.0f;
    ASSERT_TRUE(agent.SetDestination(Vec3(6, 0, 0)));
    RunSeconds(2);
    EXPECT_NEAR(animator.GetFloat(animator.ParameterId("Speed")), 2.0f, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return agent.arrived(); }, 20));
    // Gives the agent one more frame to pass its zero speed on to the animator.
    Frame();
    EXPECT_EQ(animator.GetFloat(animator.ParameterId("Speed")), 0.0f);
}

// Two walkers crossing each other's way end in exactly the same places in two fresh worlds.
TEST(NavigationReplay, SameInputsGiveTheSamePositions) {
    const auto play = [] {
        // Made inside the lambda, so that nothing carries over from one run to the next.
        platform::Engine engine;
        SceneObject& level = engine.CreateObject("Level");
        SceneObject& floor = level.CreateChild("Floor");
        floor.transform().localPosition = Vec3(0, -0.1f, 0);
        floor.AddComponent<BoxCollider>().size = Vec3(20, 0.2f, 20);
        floor.AddComponent<NavigationArea>();
        level.AddComponent<NavigationMesh>();
        std::vector<NavAgent*> agents;
        for (int i = 0; i < 2; ++i) {
            SceneObject& o = engine.CreateObject("Walker");
            // The walkers start at opposite ends with 0.1 between their lines, so they meet near
            // the middle and have to get past each other.
            o.transform().localPosition = Vec3(i == 0 ? -6.0f : 6.0f, 0, 0.1f * static_cast<float>(i));
            agents.push_back(&o.AddComponent<NavAgent>());
            agents.back()->SetDestination(Vec3(i == 0 ? 6.0f : -6.0f, 0, 0));
        }
        // A fixed 150 steps of 1/30 s, 5 seconds in all, so both runs see the same time.
        for (int f = 0; f < 150; ++f) engine.Tick(1.0 / 30);
        return std::vector<Vec3>{agents[0]->transform().position(), agents[1]->transform().position()};
    };
    const auto first = play();
    EXPECT_EQ(first, play());
    // Two runs in which nobody moved would also be equal; this rules that out.
    EXPECT_NE(first[0], Vec3(-6, 0, 0));
}

}  // namespace
