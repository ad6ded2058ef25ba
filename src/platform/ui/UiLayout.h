#pragma once
#include "core/Component.h"
#include "core/Math.h"

namespace platform {
template <class T>
class TypeBuilder;

class SceneObject;

// A rectangle on screen, x right and y down, in pixels.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool operator==(const ScreenRect&) const = default;
};

// The UI canvas: everything is authored on a 1280x720 reference canvas, scaled to the window by
// the smaller of the two ratios so nothing authored falls off a wider or taller window.
struct UiCanvas {
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;
    float width = kReferenceWidth;  // the window, in pixels
    float height = kReferenceHeight;
    // The part of the window clear of a phone's notch and rounded corners, in window pixels from
    // its edges; zero on a plain window.
    float insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;
    float Scale() const;
    ScreenRect Root() const { return {0, 0, width, height}; }
    ScreenRect Safe() const {
        return {insetLeft, insetTop, width - insetLeft - insetRight, height - insetTop - insetBottom};
    }
};

// Where a UI element sits in its parent's rectangle (the canvas for a top element). Anchors are
// fractions of the parent (0,0 its top-left corner, 1,1 its bottom-right); the pivot is the point of
// the element that `position` (reference pixels from the anchor point) places. With both anchors
// equal, `size` is the element's size; with stretched anchors it is added to the stretched span.
// The defaults fill the parent, as an element without a layout does.
class UiLayout : public Component {
  public:
    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0.0f, 0.0f};
    Vec2 size{0.0f, 0.0f};

    // This layout inside `parent`, with `scale` window pixels per reference pixel.
    ScreenRect Place(const ScreenRect& parent, float scale) const;
    static void Describe(TypeBuilder<UiLayout>& t);
};

// An object's rectangle on a canvas, through its parents' layouts. Elements that fill the whole
// window (backdrops, dim panels, screen roots) fill it; anything placed in one of them (anchored to
// a corner, centred, sized) is placed in the canvas's safe area, so a notch never cuts a control.
ScreenRect RectOf(const SceneObject& object, const UiCanvas& canvas);

}  // namespace platform
