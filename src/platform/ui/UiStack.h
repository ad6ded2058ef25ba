#pragma once
#include <array>
#include <utility>
#include <vector>

#include "ui/UiLayer.h"
#include "ui/UiLayout.h"

namespace platform {

class Engine;
class SceneObject;

// The UI elements of the running scenes bottom to top: band by band (UiLayer), in tree order within
// a band. The renderer draws them in this order and the pointer tries them in the reverse order, so
// the element drawn on top at a point is the one a tap there reaches.
class UiStack {
  public:
    struct Entry {
        SceneObject* object;
        UiLayer::Band band;
        // The screen the element belongs to: the element that named its band (the outermost of a
        // run of elements naming the same one), or the scene root for an element under none.
        SceneObject* screen;
    };

    // Every active object with a live UI part (a picture, text, button, slider, text input field or
    // pointer events), from the engine's scene graph as it is now.
    void Rebuild(Engine& engine);
    const std::vector<Entry>& Entries() const { return entries_; }
    // Whether a band authored on an element changed since the last Rebuild (bands are plain fields,
    // so a holder that keeps the stack over frames looks here, as it looks at other fields).
    bool BandsChanged() const;

    // The topmost element under a window pixel that a pointer lands on (one with a picture that
    // blocks the pointer, a button, a slider, a text input field or pointer events, in a band that
    // takes the pointer; texts let the pointer through), or nullptr.
    SceneObject* ElementAt(const UiCanvas& canvas, float x, float y) const;

  private:
    void Collect(SceneObject& object, UiLayer::Band band, SceneObject* screen);

    std::vector<Entry> entries_;
    std::array<std::vector<Entry>, UiLayer::kBandCount> bands_;  // kept to reuse their storage
    std::vector<std::pair<const UiLayer*, UiLayer::Band>> authored_;
};

}  // namespace platform
