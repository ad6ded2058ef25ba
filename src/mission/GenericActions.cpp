/*
 * Both launch operations start a routine that suspends on its own condition and then ends in Fire,
 * which invokes the bound event and deactivates the object.
 */
#include "mission/GenericActions.h"

#include "core/SceneObject.h"
#include "reflect/Reflection.h"

namespace game {

void GenericActions::LaunchEvent(float delayToLaunch) {
    StartRoutine(FireAfter(delayToLaunch));
}

void GenericActions::LaunchFlagEvent() {
    StartRoutine(FireWhenFlagged());
}

platform::Routine GenericActions::FireAfter(float delay) {
    co_await platform::Wait(delay);
    Fire();
}

platform::Routine GenericActions::FireWhenFlagged() {
    // The flag is polled, not latched: it must still be true when tested. Fire does not clear it,
    // so a later LaunchFlagEvent finds its condition already met.
    co_await platform::WaitUntil([this] { return flag; });
    Fire();
}

void GenericActions::Fire() {
    // Every bound operation runs before the step leaves, so a binding may still read it.
    CustomEvent.Invoke();
    Owner().SetActive(false);
}

void GenericActions::Describe(platform::TypeBuilder<GenericActions>& t) {
    t.Field("CustomEvent", &GenericActions::CustomEvent);
    t.Field("flag", &GenericActions::flag);
    t.Method<&GenericActions::LaunchEvent>("LaunchEvent");
    t.Method<&GenericActions::LaunchFlagEvent>("LaunchFlagEvent");
}

}  // namespace game
