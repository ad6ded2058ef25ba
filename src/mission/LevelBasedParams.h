#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Event.h"
#include "mission/GamePlayManager.h"

namespace platform {
class SceneObject;
class Transform;
class WaypointArea;
}  // namespace platform

namespace game {

class GamePlayManager;
class LevelPlayer;

// How GamePlayManager runs the level whose object carries this. No behaviour of its own.
class LevelBasedParams : public platform::Component {
  public:
    // The controller running this level, set as it sets the level up; what plays in the level
    // reaches it here.
    GamePlayManager* controller = nullptr;
    // The controller running the level `object` sits in (null outside a running level).
    static GamePlayManager* ControllerOf(const platform::SceneObject& object);

    // The level's start and end cut scenes (their scene objects; switched on to play).
    platform::SceneObject* levelStartCutScene = nullptr;
    platform::SceneObject* levelEndCutScene = nullptr;
    platform::SceneObject* playArea = nullptr;
    bool haveTimer = false;
    int time = 60;
    std::vector<std::string> tasks;
    bool haveHunger = false;
    // The follow-camera state the level ends on; "" for no camera change.
    std::string endingCameraStateName = "FrontView";
    LevelPlayer* _Player = nullptr;
    platform::Transform* playerPos = nullptr;
    platform::Transform* vehiclePos = nullptr;
    bool levelHaveVehicle = false;
    bool playerWalksByDefault = false;
    GamePlayManager::ControlsType levelStartControlsType = GamePlayManager::ControlsType::HumanControls;
    bool levelHaveMother = false;
    platform::Transform* motherPos = nullptr;
    // The kit's waypoint area kept with the level; nothing reads it.
    platform::WaypointArea* _WayPoints = nullptr;
    platform::Event<> OnLevelStart;
    // The school year's difficulty, given by the level controller as it builds the level from its
    // year's manifest (never authored on the level); a timed level's `time` is already scaled by it.
    Difficulty difficulty;

    static void Describe(platform::TypeBuilder<LevelBasedParams>& t);
};

}  // namespace game
