#include "mission/SceneSwitch_Varnok.h"

#include "reflect/Reflection.h"
#include "scene/Scenes.h"

namespace game {

void SceneSwitch_Varnok::Start() {
    StartRoutine(SwitchAfter(time));
}

platform::Routine SceneSwitch_Varnok::SwitchAfter(double seconds) {
    co_await platform::Wait(seconds);
    Switch();
}

void SceneSwitch_Varnok::Switch() {
    platform::Scenes::Load(kMenuScene);
}

void SceneSwitch_Varnok::Describe(platform::TypeBuilder<SceneSwitch_Varnok>& t) {
    t.Field("time", &SceneSwitch_Varnok::time);
    t.Field("scene", &SceneSwitch_Varnok::scene);
    t.Method("Switch", &SceneSwitch_Varnok::Switch);
}

}  // namespace game
