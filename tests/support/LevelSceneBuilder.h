#pragma once
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/Engine.h"

namespace platform {
class Camera;
class CharacterMotor;
class FollowCamera;
class Image;
class SceneObject;
class Text;
}  // namespace platform

namespace game {
class FPSCounter;
class MyCarController;
class GamePlayManager;
class GamePlayUIManager;
class LevelBasedParams;
class PlayerController;
class TimeController;
}  // namespace game

namespace testing_support {

// What varies between the gameplay scenes the tests need.
struct LevelSceneOptions {
    int levelsPerMode = 5;
    bool timer = false;
    int time = 60;
    bool hunger = false;
    bool openingCutScene = false;     // GamePlayManager._StartingCutScene
    bool levelStartCutScene = false;  // every level gets one
    bool levelEndCutScene = false;
    std::vector<std::string> tasks{"Find the classroom", "Meet the teacher", "Take a seat"};
    // A car (GamePlayManager._Vehicle), switched off, with two drivers in its seat (the second
    // shown while driving), a get-out point 2 m to its left and no wheels: it stays where it is put.
    bool car = false;
};

// The objects of a built scene the tests look at.
struct LevelScene {
    game::GamePlayManager* manager = nullptr;
    game::FPSCounter* fps = nullptr;
    game::GamePlayUIManager* hud = nullptr;
    game::TimeController* timer = nullptr;
    game::PlayerController* player = nullptr;
    platform::CharacterMotor* motor = nullptr;
    platform::FollowCamera* followCamera = nullptr;
    platform::Camera* camera = nullptr;
    platform::SceneObject* openingCutScene = nullptr;
    game::MyCarController* car = nullptr;
    std::vector<std::vector<game::LevelBasedParams*>> levels;  // [mode][level]

    platform::SceneObject& Hud(const std::string& path) const;  // "HumanControlsScreen"
    std::string TaskText() const;
    // The HUD's coin and trophy counters.
    std::string CoinsText() const;
    std::string TrophiesText() const;
    std::string ObjectiveText() const;
    std::string ClockText() const;
    platform::Image& LifeBar() const;
    game::LevelBasedParams& Level(int mode, int level) const { return *levels.at(mode).at(level); }
};

// Statement of a level in the built level texts: "Freshman 1" for mode 0, level index 0.
std::string StatementOf(int mode, int level);

// Builds the gameplay scene in `engine` (roots activated in order, as a scene load would) and
// returns its parts. The level to play is whatever the store names when the first frame runs.
LevelScene BuildLevelScene(platform::Engine& engine, const LevelSceneOptions& options = {});

// A test with the gameplay scene: builds it on demand and plays it up to the level start.
class LevelSceneFixture : public EngineFixture {
  protected:
    LevelScene& Build(const LevelSceneOptions& options = {});
    // Frames until the objective has been typed and the level has started.
    void RunToGameStart();
    static bool Active(const platform::SceneObject* object);

    LevelScene scene;
};

}  // namespace testing_support
