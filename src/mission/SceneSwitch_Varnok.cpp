#include "mission/SceneSwitch_Varnok.h"
#include "core/Engine.h"
#include "mission/SceneNames.h"

#include "reflect/Reflection.h"
#include "scene/Scenes.h"

namespace game {

void SceneSwitch_Varnok::Start() {
    // A delayed call: it still comes due if this object is switched off meanwhile.
    InvokeAfter(time, [this] { Switch(); });
}

void SceneSwitch_Varnok::Switch() {
    engine().scenes().Load(kMenuScene);
}

void SceneSwitch_Varnok::Describe(platform::TypeBuilder<SceneSwitch_Varnok>& t) {
    t.Field("time", &SceneSwitch_Varnok::time);
    t.Field("scene", &SceneSwitch_Varnok::scene);
    t.Method<&SceneSwitch_Varnok::Switch>("Switch");
}

}  // namespace game
