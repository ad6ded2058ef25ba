// The level controller builds each mode's levels and the level texts from the mode's manifest as
// it wakes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "progress/PrefsHandler.h"
#include "scene/SceneLoader.h"
#include "scene/Scenes.h"

namespace {

using game::GamePlayManager;
using platform::SceneObject;

// A gameplay scene cut down to what the levels need: the objects they name, one mode root, and
// the controller last, as in the game's scene.
std::string SceneWith(const std::string& manifest) {
    return R"({ "objects": [
      { "name": "Stage", "active": false, "children": [ { "name": "Hall" } ] },
      { "name": "Levels", "children": [ { "name": "School" } ] },
      { "name": "GameManager", "components": [
        { "type": "GamePlayManager", "_Modes": ["Levels/School"], "_LevelManifests": [")" +
           manifest + R"("] } ] } ] })";
}

class LevelManifestTest : public testing_support::EngineFixture {
  protected:
    LevelManifestTest() { engine().SetContentRoot(CAMPUS_TEST_DATA_DIR); }

    // Builds the scene and wakes its roots in order, as a scene load does.
    void Load(const std::string& manifest) {
        for (auto& root : platform::SceneLoader::LoadString(SceneWith(manifest), "test scene"))
            engine().AddRoot(std::move(root));
    }
};

TEST_F(LevelManifestTest, EachEntryBecomesTheLevelAtItsIndexWithItsTexts) {
    Load("levels/school.json");
    GamePlayManager& manager = *GamePlayManager::instance;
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

}  // namespace
