#include "mission/DelayStart.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "reflect/Reflection.h"

namespace game {

void DelayStart::TriggerOn() {
    if (_trigger) _trigger->SetActive(true);
}

void DelayStart::OnEnable() {
    // A delayed call, not a sequence: switching this object off does not cancel a pending switch-on.
    InvokeAfter(kDelay, [this] { TriggerOn(); });
}

void DelayStart::OnDisable() {
    if (_trigger) _trigger->SetActive(false);
}

void DelayStart::Describe(platform::TypeBuilder<DelayStart>& t) {
    t.Field("_trigger", &DelayStart::_trigger);
    t.Method<&DelayStart::TriggerOn>("TriggerOn");
}

}  // namespace game
