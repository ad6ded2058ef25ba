/*
 * Flattens the live UI into one list in drawing order, bottom to top. Rebuild walks the scene
 * tree, sorts elements into their bands and joins the bands; ElementAt reads the list backwards,
 * so the first hit is what shows on top. The list holds plain object pointers and is a snapshot,
 * so Rebuild must run again after objects are switched, moved or destroyed.
 */
#include "ui/UiStack.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/PointerTrigger.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace platform {
namespace {

bool IsUiPart(const Component* c) {
    return dynamic_cast<const Image*>(c) || dynamic_cast<const Text*>(c) || dynamic_cast<const Button*>(c) ||
           dynamic_cast<const Slider*>(c) || dynamic_cast<const InputField*>(c) ||
           dynamic_cast<const PointerTrigger*>(c);
}

bool TakesPointer(const SceneObject& o) {
    for (const auto& c : o.Components()) {
        if (!c->IsLive()) continue;
        const Component* p = c.get();
        if (const auto* image = dynamic_cast<const Image*>(p)) {
            if (image->blocksPointer) return true;
            // This picture lets the pointer through, but a button or trigger on the same object
            // can still take it.
            continue;
        }
        if (dynamic_cast<const Button*>(p) || dynamic_cast<const Slider*>(p) ||
            dynamic_cast<const PointerTrigger*>(p) || dynamic_cast<const InputField*>(p)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void UiStack::Rebuild(Engine& engine) {
    for (auto& band : bands_) band.clear();
    authored_.clear();
    for (const auto& root : engine.Roots()) Collect(*root, UiLayer::Band::Screen, root.get());
    entries_.clear();
    for (const auto& band : bands_) entries_.insert(entries_.end(), band.begin(), band.end());
}

void UiStack::Collect(SceneObject& object, UiLayer::Band band, SceneObject* screen) {
    // Skips the whole subtree, so layers under an inactive object are not noted for BandsChanged
    // either.
    if (!object.ActiveInHierarchy()) return;
    if (const auto* own = object.GetComponent<UiLayer>()) {
        authored_.emplace_back(own, own->layer);
        // Only a change of band starts a new screen: a Modal layer under a Modal one stays part of
        // the outer screen, while one under Hud becomes a screen itself.
        if (own->layer != band) screen = &object;
        band = own->layer;
    }
    for (const auto& c : object.Components()) {
        if (c->IsLive() && IsUiPart(c.get())) {
            bands_[static_cast<std::size_t>(band)].push_back({&object, band, screen});
            // One entry per object, even when it carries both a picture and a button.
            break;
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), band, screen);
}

// Reads the layers noted by the last Rebuild, which must still exist. It notices an edited band,
// not a layer added or removed since.
bool UiStack::BandsChanged() const {
    for (const auto& [layer, band] : authored_) {
        if (layer->layer != band) return true;
    }
    return false;
}

SceneObject* UiStack::ElementAt(const UiCanvas& canvas, float x, float y) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        // A banner or fade entry is passed over whatever it carries, so the search goes on to what
        // lies beneath.
        if (!UiLayer::TakesPointer(it->band)) continue;
        if (TakesPointer(*it->object) && RectOf(*it->object, canvas).Contains(x, y)) return it->object;
    }
    return nullptr;
}

}  // namespace platform
