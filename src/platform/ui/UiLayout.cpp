/*
 * Computes window rectangles by walking from an object up to its root and placing each layout
 * inside its parent's area on the way back. Two areas travel down together, the full window and
 * its safe part, until the first element that does not simply fill its parent.
 */
#include "ui/UiLayout.h"

#include <algorithm>

#include "core/SceneObject.h"
#include "reflect/Reflection.h"

namespace platform {

float UiCanvas::Scale() const {
    // A 1920x1440 window gives min(1.5, 2) = 1.5, leaving spare height.
    return std::min(width / kReferenceWidth, height / kReferenceHeight);
}

// Only size and position are scaled; anchors are fractions of a parent already in pixels. In a
// 1280x720 parent at scale 1, anchors and pivot (1,0), position (-20,20) and size (100,50) give px
// = 1260 and so the rectangle {1160, 20, 100, 50}.
ScreenRect UiLayout::Place(const ScreenRect& parent, float scale) const {
    const float ax0 = parent.x + anchorMin.x * parent.w;
    const float ax1 = parent.x + anchorMax.x * parent.w;
    const float ay0 = parent.y + anchorMin.y * parent.h;
    const float ay1 = parent.y + anchorMax.y * parent.h;
    const float w = (ax1 - ax0) + size.x * scale;
    const float h = (ay1 - ay0) + size.y * scale;
    const float px = ax0 + (ax1 - ax0) * pivot.x + position.x * scale;
    const float py = ay0 + (ay1 - ay0) * pivot.y + position.y * scale;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

namespace {

// An element's rectangle and the area its children place themselves in: the safe area while the
// element still fills the whole window, its own rectangle after that.
struct Placed {
    ScreenRect rect, inside;
};

// The pivot is not tested because it cancels out: with no offset and no added size, any pivot
// gives the parent's rectangle.
bool FillsParent(const UiLayout& l) {
    return l.anchorMin == Vec2{0, 0} && l.anchorMax == Vec2{1, 1} && l.size == Vec2{0, 0} &&
           l.position == Vec2{0, 0};
}

Placed PlaceOf(const SceneObject& object, const UiCanvas& canvas) {
    const Placed parent =
        object.Parent() ? PlaceOf(*object.Parent(), canvas) : Placed{canvas.Root(), canvas.Safe()};
    const UiLayout* layout = object.GetComponent<UiLayout>();
    // Passing on both areas keeps a nested backdrop window-wide while its placed children still
    // use the safe area.
    if (!layout || FillsParent(*layout)) return parent;
    const ScreenRect rect = layout->Place(parent.inside, canvas.Scale());
    return {rect, rect};
}

}  // namespace

ScreenRect RectOf(const SceneObject& object, const UiCanvas& canvas) {
    return PlaceOf(object, canvas).rect;
}

void UiLayout::Describe(TypeBuilder<UiLayout>& t) {
    t.Field("anchorMin", &UiLayout::anchorMin);
    t.Field("anchorMax", &UiLayout::anchorMax);
    t.Field("pivot", &UiLayout::pivot);
    t.Field("position", &UiLayout::position);
    t.Field("size", &UiLayout::size);
}

}  // namespace platform
