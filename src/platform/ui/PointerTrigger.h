#pragma once
#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"

namespace platform {
template <class T>
class TypeBuilder;

// Pointer events on a scene object (drag-and-drop pieces, hold-to-act controls). A press starts
// with PointerDown; Drag reports moves while pressed; PointerUp ends it, and is a click when the
// press began on this object. Positions are on the 1280x720 reference canvas, x right, y down. Nothing is
// reported while the component is not live.
class PointerTrigger : public Component {
  public:
    Event<Vec3> onPointerDown;
    Event<Vec3> onDrag;
    Event<Vec3> onPointerUp;
    Event<> onClick;

    // What a person's pointer does; each returns whether the event was taken.
    bool PointerDown(const Vec3& position);
    bool Drag(const Vec3& position);
    bool PointerUp(const Vec3& position);

    bool pressed() const { return pressed_; }
    // Where the pointer was last seen during the current (or last) press.
    const Vec3& lastPosition() const { return lastPosition_; }

    // A press does not survive the object going away: it would end with a stray click later.
    void OnDisable() override { pressed_ = false; }
    static void Describe(TypeBuilder<PointerTrigger>& t);

  private:
    // Bindable methods return nothing; authored calls discard whether the event was taken.
    void PointerDownFromEvent(const Vec3& p) { PointerDown(p); }
    void DragFromEvent(const Vec3& p) { Drag(p); }
    void PointerUpFromEvent(const Vec3& p) { PointerUp(p); }

    bool pressed_ = false;
    Vec3 lastPosition_{0.0f};
};

}  // namespace platform
