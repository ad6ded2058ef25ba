/*
 * Turns pointer calls into events by tracking one press: PointerDown opens it, Drag and PointerUp
 * are refused without it, and PointerUp or OnDisable closes it. Each handler stores its state
 * before invoking listeners, so they read the current position from the component.
 */
#include "ui/PointerTrigger.h"

#include "reflect/Reflection.h"

namespace platform {

bool PointerTrigger::PointerDown(const Vec3& position) {
    if (!IsLive()) return false;
    pressed_ = true;
    lastPosition_ = position;
    onPointerDown.Invoke(position);
    return true;
}

bool PointerTrigger::Drag(const Vec3& position) {
    if (!IsLive() || !pressed_) return false;
    lastPosition_ = position;
    onDrag.Invoke(position);
    return true;
}

bool PointerTrigger::PointerUp(const Vec3& position) {
    if (!IsLive() || !pressed_) return false;
    // Cleared before the listeners run, so pressed() is already false in onPointerUp and a nested
    // PointerUp is refused.
    pressed_ = false;
    lastPosition_ = position;
    onPointerUp.Invoke(position);
    // A listener of the release may switch the object off; then the click is not delivered.
    if (IsLive()) onClick.Invoke();
    return true;
}

void PointerTrigger::Describe(TypeBuilder<PointerTrigger>& t) {
    t.Field("onPointerDown", &PointerTrigger::onPointerDown);
    t.Field("onDrag", &PointerTrigger::onDrag);
    t.Field("onPointerUp", &PointerTrigger::onPointerUp);
    t.Field("onClick", &PointerTrigger::onClick);
    t.Method<&PointerTrigger::PointerDownFromEvent>("PointerDown");
    t.Method<&PointerTrigger::DragFromEvent>("Drag");
    t.Method<&PointerTrigger::PointerUpFromEvent>("PointerUp");
}

}  // namespace platform
