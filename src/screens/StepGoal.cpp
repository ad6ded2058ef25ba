/*
 * Registers the goal's room with reflection under the name "room".
 */
#include "screens/StepGoal.h"

#include "reflect/Reflection.h"
#include "render/RoomLight.h"

namespace game {

void StepGoal::Describe(platform::TypeBuilder<StepGoal>& t) {
    t.Field("room", &StepGoal::room);
}

}  // namespace game
