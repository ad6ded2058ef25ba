/*
 * Passes on trigger contacts as events when the other object carries the required tag.
 */
#include "physics/TriggerZone.h"

#include "core/SceneObject.h"
#include "physics/Collider.h"
#include "reflect/Reflection.h"

namespace platform {

void TriggerZone::OnTriggerEnter(Collider& other) {
    if (other.Owner().tag != requiredTag) return;
    if (once && fired_) return;
    // Set before the event is raised, so with once on, a listener that causes another enter does
    // not raise it again.
    fired_ = true;
    onEnter.Invoke();
}

void TriggerZone::OnTriggerExit(Collider& other) {
    if (other.Owner().tag != requiredTag) return;
    onExit.Invoke();
}

void TriggerZone::Describe(TypeBuilder<TriggerZone>& t) {
    t.Field("requiredTag", &TriggerZone::requiredTag);
    t.Field("once", &TriggerZone::once);
    t.Field("onEnter", &TriggerZone::onEnter);
    t.Field("onExit", &TriggerZone::onExit);
}

}  // namespace platform
