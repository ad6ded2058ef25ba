#include "screens/StepGoal.h"

#include "reflect/Reflection.h"

namespace game {

void StepGoal::Describe(platform::TypeBuilder<StepGoal>& /*t*/) {}

}  // namespace game
