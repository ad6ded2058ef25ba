#include "mission/LevelBasedParams.h"

#include "core/SceneObject.h"
#include "kit/WaypointArea.h"
#include "mission/LevelPlayer.h"
#include "reflect/Reflection.h"

namespace game {

GamePlayManager* LevelBasedParams::ControllerOf(const platform::SceneObject& object) {
    const auto* level = object.GetComponentInParent<LevelBasedParams>();
    return level ? level->controller : nullptr;
}

// Every level plays the one player from its own "PlayerStart" (where the car or bicycle also
// starts unless it names another place), switches on its own "PlayArea" and ends on the follow
// camera's front view: a level file writes these only where it differs.
void LevelBasedParams::Describe(platform::TypeBuilder<LevelBasedParams>& t) {
    t.Field("levelStartCutScene", &LevelBasedParams::levelStartCutScene);
    t.Field("levelEndCutScene", &LevelBasedParams::levelEndCutScene);
    t.Field("playArea", &LevelBasedParams::playArea).DefaultPath("./PlayArea");
    t.Field("haveTimer", &LevelBasedParams::haveTimer);
    t.Field("time", &LevelBasedParams::time);
    t.Field("tasks", &LevelBasedParams::tasks);
    t.Field("haveHunger", &LevelBasedParams::haveHunger);
    t.Field("endingCameraStateName", &LevelBasedParams::endingCameraStateName);
    t.Field("_Player", &LevelBasedParams::_Player).DefaultPath("Player");
    t.Field("playerPos", &LevelBasedParams::playerPos).DefaultPath("./PlayerStart");
    t.Field("vehiclePos", &LevelBasedParams::vehiclePos).DefaultPath("./PlayerStart");
    t.Field("levelHaveVehicle", &LevelBasedParams::levelHaveVehicle);
    t.Field("playerWalksByDefault", &LevelBasedParams::playerWalksByDefault);
    t.Field("levelStartControlsType", &LevelBasedParams::levelStartControlsType);
    t.Field("levelHaveMother", &LevelBasedParams::levelHaveMother);
    t.Field("motherPos", &LevelBasedParams::motherPos);
    t.Field("_WayPoints", &LevelBasedParams::_WayPoints);
    t.Field("OnLevelStart", &LevelBasedParams::OnLevelStart);
}

}  // namespace game
