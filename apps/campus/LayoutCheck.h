#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui/UiLayout.h"
#include "ui/UiStack.h"

namespace platform {
class Engine;
class FontBook;
class SceneObject;
}  // namespace platform

namespace campus {

// A window shape the UI is checked on.
struct LayoutSize {
    std::string name;  // "1280x720", "2400x1080 notch"
    platform::UiCanvas canvas;
};
// The shapes a player's screen comes in: the reference, full HD, QHD, a 4:3 tablet and a tall
// phone in landscape with a notch on the left and the home bar along the bottom.
std::vector<LayoutSize> StandardLayoutSizes();

// One thing wrong with the UI as it stands, on one window shape.
struct LayoutFault {
    enum class Kind {
        TextTooLong,      // the text needs more room than its box gives at its size
        Covered,          // an element drawn above hides part of a control or a text
        ControlsOverlap,  // two controls share pixels: a tap there is a guess
        TextsOverlap,     // two texts print over each other
        OffCanvas,        // the element leaves the window
        OutsidePanel,     // a control or a text hangs out of the panel it sits on
        OutsideSafeArea,  // a control or a text reaches under a notch or a rounded corner
        ButtonTooSmall,   // smaller than a finger: 160 x 64 reference pixels
        TextTooSmall,     // below small print (20)
        LowContrast,      // body text against what is drawn behind it, under 4.5 : 1
    };
    Kind kind;
    std::string size;           // the window shape's name
    std::string elements;       // the element's path, "A over B" for two
    platform::ScreenRect rect;  // in window pixels: the element, or the shared part of two
    std::string detail;

    // "covered 1920x1080 HUD/Bar over Shop/Title (12,40 300x20): ..."
    std::string Line() const;
};
std::string ToString(LayoutFault::Kind kind);

// Checks the visible UI, as the renderer would draw it and the pointer reach it (UiStack's order),
// measuring texts with the UI font.
class LayoutCheck {
  public:
    explicit LayoutCheck(platform::FontBook& fonts, std::vector<LayoutSize> sizes = StandardLayoutSizes());

    // Every fault of the UI as it stands now, on each window shape.
    std::vector<LayoutFault> CheckNow(platform::Engine& engine);

    // Checks again when the visible elements, their rectangles or their texts differ from the last
    // call, and returns the faults not seen before in this check's life (one report per fault, at
    // the first moment it shows). `screens` and `elements` count what was checked.
    std::vector<LayoutFault> Observe(platform::Engine& engine);
    int screens() const { return screens_; }
    long elements() const { return elements_; }

  private:
    std::vector<LayoutFault> CheckOn(const LayoutSize& size);
    std::uint64_t Signature(platform::Engine& engine);

    platform::FontBook& fonts_;
    std::vector<LayoutSize> sizes_;
    platform::UiStack stack_;
    std::uint64_t last_ = 0;
    bool checkedOnce_ = false;
    int screens_ = 0;
    long elements_ = 0;
    std::set<std::string> seen_;
    // Where each element was at the last frame, and those that moved since (a dragged piece, a
    // sliding banner): those are checked where they come to rest.
    std::map<const platform::SceneObject*, platform::ScreenRect> rects_;
    std::set<const platform::SceneObject*> moving_;
};

}  // namespace campus
