// The level controller builds each mode's levels and the level texts from the mode's manifest as
// it wakes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "activities/watergun/WaterGunPlay.h"
#include "core/SceneObject.h"
#include "device/TempFolder.h"
#include "kit/WaypointArea.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "mission/TimeController.h"
#include "progress/PrefsHandler.h"
#include "scene/SceneLoader.h"
#include "scene/Scenes.h"

namespace {

using game::GamePlayManager;
using platform::SceneObject;

// A gameplay scene cut down to what the levels need: the objects they name, one mode root, the
// level clock, and the controller last, as in the game's scene.
std::string SceneWith(const std::string& manifest) {
    return R"({ "objects": [
      { "name": "Stage", "active": false, "children": [ { "name": "Hall" } ] },
      { "name": "Levels", "children": [ { "name": "School" } ] },
      { "name": "Clock", "components": [ { "type": "TimeController" } ] },
      { "name": "GameManager", "components": [
        { "type": "GamePlayManager", "_Modes": ["Levels/School"], "_TimeController": "Clock",
          "_LevelManifests": [")" +
           manifest + R"("] } ] } ] })";
}

class LevelManifestTest : public testing_support::EngineFixture {
  protected:
    LevelManifestTest() { engine().SetContentRoot(CAMPUS_TEST_DATA_DIR); }

    // Builds the scene and wakes its roots in order, as a scene load does.
    void Load(const std::string& manifest) {
        for (auto& root : platform::SceneLoader::LoadString(engine(), SceneWith(manifest), "test scene"))
            engine().AddRoot(std::move(root));
    }
};

TEST_F(LevelManifestTest, EachEntryBecomesTheLevelAtItsIndexWithItsTexts) {
    Load("levels/school.json");
    GamePlayManager& manager = *GamePlayManager::instance(engine());
    SceneObject& school = *engine().Find("Levels/School");

    ASSERT_EQ(school.ChildCount(), 3u);
    EXPECT_EQ(manager.LevelCount(0), 3);
    // An entry without a file still holds its index, so the hall stays level index 2.
    const struct {
        const char* name;
        bool built;
        const char* statement;
    } levels[] = {{"Gate", true, "Walk in at the gate."},
                  {"Level2", false, "Find the library."},
                  {"Hall", true, "Meet in the hall."}};
    for (std::size_t i = 0; i < std::size(levels); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(school.Child(i).name, levels[i].name);
        EXPECT_FALSE(school.Child(i).activeSelf());
        EXPECT_EQ(school.Child(i).GetComponent<game::LevelBasedParams>() != nullptr, levels[i].built);
        EXPECT_EQ(manager._LevelsData->LevelStatements(0).at(i), levels[i].statement);
    }
    // Paths outside the level name the scene's objects; "./" ones the level's own.
    const auto& gate = *school.Child(0).GetComponent<game::LevelBasedParams>();
    EXPECT_EQ(gate.playArea, engine().Find("Stage"));
    EXPECT_EQ(gate.playerPos, &school.Child(0).Child(0).transform());
    EXPECT_EQ(school.Child(2).GetComponent<game::LevelBasedParams>()->playArea, engine().Find("Stage/Hall"));
}

TEST_F(LevelManifestTest, StoredLevelThatIsNotBuiltYetFallsBackToTheFirst) {
    game::PrefsHandler::CurrentLevel(1);
    Load("levels/school.json");
    Frame();
    EXPECT_EQ(game::PrefsHandler::CurrentLevel(), 0);
    EXPECT_TRUE(engine().Find("Levels/School/Gate")->activeSelf());
}

TEST_F(LevelManifestTest, ALevelFileThatCannotBeReadFailsTheLoadAndAddsNoLevel) {
    try {
        Load("levels/broken.json");
        FAIL() << "a missing level file fails the scene load";
    } catch (const platform::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("levels/no_such_level.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("levels/broken.json: /levels/1/file"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(engine().Find("Levels/School")->ChildCount(), 0u) << "the level that loaded is not kept either";
}

// A year's difficulty reaches the level that runs: the clock starts from the scaled time and is the
// base of the passed time, hunger and the water gun drain at the scaled rates.
TEST_F(LevelManifestTest, TheYearsDifficultyScalesItsLevelsClockAndDrains) {
    Load("levels/hard_year.json");  // 60 s halved, hunger drain ×2, water drain ×3
    Frame();
    GamePlayManager& manager = *GamePlayManager::instance(engine());
    manager.GameStart();
    game::TimeController& timer = *manager._TimeController;
    EXPECT_EQ(timer.GetCurrentTime(), 30);
    // An untimed level's time is only its analytics base: left as authored.
    EXPECT_EQ(engine().Find("Levels/School/Hall")->GetComponent<game::LevelBasedParams>()->time, 60);
    EXPECT_FLOAT_EQ(engine().Find("Levels/School/Race")->GetComponent<game::WaterGunPlay>()->defaultDecValue,
                    -0.003f);

    RunSeconds(2);
    const float steps = (30 - timer.time) / static_cast<float>(clock().fixedDeltaTime);
    ASSERT_GT(steps, 50);
    EXPECT_EQ(timer.GetPassedTime(), 30 - timer.GetCurrentTime());
    // Full hunger is 10 at level start; the plain drain is 0.0002 of it per step.
    EXPECT_NEAR(10 - timer.GetCurrentHp(), steps * 10 * 0.0002f * 2, 1e-3f);
}

// A factor that is not above 0 would leave a level without time or a bar that never drains: the
// manifest fails to load, naming its file and the field.
TEST_F(LevelManifestTest, DifficultyFactorsMustBeAboveZero) {
    const struct {
        const char* difficulty;
        const char* field;
    } cases[] = {{R"({ "timeFactor": 0 })", "/difficulty/timeFactor"},
                 {R"({ "hungerDrainFactor": -1 })", "/difficulty/hungerDrainFactor"},
                 {R"({ "waterDrainFactor": -0.5 })", "/difficulty/waterDrainFactor"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        platform::TempFolder content;
        std::filesystem::create_directories(content.path() / "levels");
        std::ofstream(content.path() / "levels/year.json")
            << R"({ "difficulty": )" << c.difficulty << R"(, "levels": [] })";
        engine().SetContentRoot(content.path());
        try {
            Load("levels/year.json");
            ADD_FAILURE() << "the manifest loaded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("levels/year.json: ") + c.field),
                      std::string::npos)
                << e.what();
        }
    }
}

}  // namespace

namespace {

// A level file writes only what differs: its start, play area and ending view are its own
// "PlayerStart" and "PlayArea" and the front view unless it names others.
TEST_F(LevelManifestTest, ALevelLeavesItsStartPlayAreaAndEndingViewToTheirDefaults) {
    std::vector<std::unique_ptr<SceneObject>> roots =
        platform::SceneLoader::LoadString(engine(), R"({ "objects": [
      { "name": "Level1", "active": false,
        "components": [ { "type": "LevelBasedParams", "tasks": ["走"], "_Player": null } ],
        "children": [ { "name": "PlayerStart" }, { "name": "PlayArea" } ] },
      { "name": "Level2", "active": false,
        "components": [ { "type": "LevelBasedParams", "tasks": ["开"], "_Player": null, "vehiclePos": "Level2/CarStart",
                          "endingCameraStateName": "" } ],
        "children": [ { "name": "PlayerStart" }, { "name": "PlayArea" }, { "name": "CarStart" } ] } ] })",
                                          "levels/defaults.json");
    ASSERT_EQ(roots.size(), 2u);
    const auto& first = *roots[0]->GetComponent<game::LevelBasedParams>();
    EXPECT_EQ(first.playerPos, &roots[0]->Find("PlayerStart")->transform());
    EXPECT_EQ(first.vehiclePos, first.playerPos) << "the car starts where the player does";
    EXPECT_EQ(first.playArea, roots[0]->Find("PlayArea"));
    EXPECT_EQ(first.endingCameraStateName, "FrontView");
    const auto& second = *roots[1]->GetComponent<game::LevelBasedParams>();
    EXPECT_EQ(second.vehiclePos, &roots[1]->Find("CarStart")->transform());
    EXPECT_EQ(second.endingCameraStateName, "") << "a level may end without a camera change";
}

// A level keeps the kit's waypoint area it is authored with, its places in order.
TEST_F(LevelManifestTest, ALevelKeepsItsAuthoredWaypointArea) {
    std::vector<std::unique_ptr<SceneObject>> roots =
        platform::SceneLoader::LoadString(engine(), R"({ "objects": [
      { "name": "Level1", "active": false, "components": [
        { "type": "LevelBasedParams", "tasks": ["走"], "_WayPoints": "Level1/Route", "_Player": null } ],
        "children": [ { "name": "PlayerStart" }, { "name": "PlayArea" },
          { "name": "Route", "components": [ { "type": "WaypointArea", "waypoints": ["Level1/Gate", "Level1/Hall"] } ] },
          { "name": "Hall" }, { "name": "Gate" } ] } ] })",
                                          "levels/route.json");
    ASSERT_EQ(roots.size(), 1u);
    SceneObject& level = *roots.front();
    const auto* params = level.GetComponent<game::LevelBasedParams>();
    ASSERT_NE(params, nullptr);
    ASSERT_NE(params->_WayPoints, nullptr);
    EXPECT_EQ(&params->_WayPoints->Owner(), level.Find("Route"));
    ASSERT_EQ(params->_WayPoints->waypoints.size(), 2u);
    EXPECT_EQ(&params->_WayPoints->waypoints[0]->Owner(), level.Find("Gate"));
    EXPECT_EQ(&params->_WayPoints->waypoints[1]->Owner(), level.Find("Hall"));
}

}  // namespace
