/*
 * Routes presses, drags and releases to the element that answers them. Down finds the topmost
 * element, climbs to its nearest responder and keeps that one's path; Move and Up look the path up
 * again, so a drag stays with the element it began on, wherever the pointer goes. Each query here
 * builds a fresh UiStack, so it sees the scene as it stands at that moment.
 */
#include "ui/UiPointer.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/PointerTrigger.h"
#include "ui/Slider.h"
#include "ui/UiStack.h"

namespace platform {
namespace {

// The element, or the nearest parent, that answers a pointer.
SceneObject* Responder(SceneObject* o) {
    // A press often lands on a child, such as the picture inside a button, so the search climbs
    // from there.
    for (; o; o = o->Parent()) {
        if (o->GetComponent<Button>() || o->GetComponent<Slider>() || o->GetComponent<PointerTrigger>() ||
            o->GetComponent<InputField>())
            return o;
    }
    return nullptr;
}

// Pointer events report where they are on the reference canvas, so what a level authors in
// reference pixels (a drop target's distance) means the same in every window size.
Vec3 OnCanvas(const UiCanvas& canvas, float x, float y) {
    const float scale = canvas.Scale();
    // In a 1920x1080 window (scale 1.5) pixel x 960 reports 640. A window without size has scale
    // 0, and the pixels pass through undivided.
    return scale > 0 ? Vec3(x / scale, y / scale, 0) : Vec3(x, y, 0);
}

// Not clamped: a pointer beyond the slider's ends gives less than 0 or more than 1. A slider
// without width gives 0.
float SliderValueAt(const SceneObject& o, const UiCanvas& canvas, float x) {
    const ScreenRect r = RectOf(o, canvas);
    return r.w > 0 ? (x - r.x) / r.w : 0.0f;
}

// How far right of the handle's centre a press on the handle landed (it keeps that grip while
// dragged, so grabbing it does not make it jump); 0 for a press on the track.
float HandleGrip(const Slider& slider, const SceneObject& o, const UiCanvas& canvas, float x) {
    const ScreenRect r = RectOf(o, canvas);
    const float centre = r.x + r.w * std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
    const float offset = x - centre;
    // For a slider at x 100, 200 wide and 20 high with value at half, the centre is 200 and the
    // handle reaches 6 to each side. A press at 204 keeps a grip of 4 and leaves the value at 0.5;
    // one at 250 has no grip and moves it to 0.75.
    return std::abs(offset) <= r.h * Slider::kHandleWidth / 2 ? offset : 0.0f;
}

}  // namespace

SceneObject* UiElementAt(Engine& engine, const UiCanvas& canvas, float x, float y) {
    UiStack stack;
    stack.Rebuild(engine);
    return stack.ElementAt(canvas, x, y);
}

ModalScreen TopModalScreen(Engine& engine, const UiCanvas& canvas) {
    UiStack stack;
    stack.Rebuild(engine);
    ModalScreen top;
    const auto& entries = stack.Entries();
    // Entries run from bottom to top, so the first modal one met from the end names the top
    // screen.
    for (auto it = entries.rbegin(); it != entries.rend() && !top.screen; ++it) {
        if (it->band == UiLayer::Band::Modal) top.screen = it->screen;
    }
    if (!top.screen) return top;
    for (const UiStack::Entry& e : entries) {
        if (e.screen != top.screen) continue;
        auto* button = e.object->GetComponent<Button>();
        if (!button || !button->IsLive() || !button->interactable) continue;
        const ScreenRect r = RectOf(*e.object, canvas);
        // Compares responders, not the element hit, since a button's own picture or child may lie
        // at its centre. Anything else on top leads to another responder or none, and the button
        // is left out.
        if (Responder(stack.ElementAt(canvas, r.x + r.w / 2, r.y + r.h / 2)) == e.object)
            top.buttons.push_back(button);
    }
    return top;
}

void UiPointer::Down(Engine& engine, const UiCanvas& canvas, float x, float y) {
    SceneObject* target = Responder(UiElementAt(engine, canvas, x, y));
    held_ = target ? target->Path() : std::string();
    // Called with nullptr as well, before the early return, because a press on nothing must end
    // the text edit.
    keyboard_.PressOn(engine, target);
    if (!target) return;
    if (auto* trigger = target->GetComponent<PointerTrigger>()) trigger->PointerDown(OnCanvas(canvas, x, y));
    if (auto* slider = target->GetComponent<Slider>()) {
        // Has to come before Drag, which changes the value and so moves the handle the grip is
        // measured from.
        grip_ = HandleGrip(*slider, *target, canvas, x);
        slider->Drag(SliderValueAt(*target, canvas, x - grip_));
    }
}

void UiPointer::Move(Engine& engine, const UiCanvas& canvas, float x, float y) {
    if (held_.empty()) return;
    SceneObject* target = engine.Find(held_);
    if (!target) return;
    if (auto* trigger = target->GetComponent<PointerTrigger>()) trigger->Drag(OnCanvas(canvas, x, y));
    if (auto* slider = target->GetComponent<Slider>())
        slider->Drag(SliderValueAt(*target, canvas, x - grip_));
}

void UiPointer::Up(Engine& engine, const UiCanvas& canvas, float x, float y) {
    if (held_.empty()) return;
    // The hold is given up before the trigger or button is called, so code run by them finds no
    // button held. The clear is needed because a moved-from string has no specified content.
    const std::string held = std::move(held_);
    held_.clear();
    SceneObject* target = engine.Find(held);
    if (!target) return;
    if (auto* trigger = target->GetComponent<PointerTrigger>()) trigger->PointerUp(OnCanvas(canvas, x, y));
    if (auto* button = target->GetComponent<Button>()) {
        // Looked up after PointerUp, so a trigger that switches or covers the button decides
        // whether the click still lands.
        if (Responder(UiElementAt(engine, canvas, x, y)) == target) button->Click();
    }
}

const Button* UiPointer::pressed(Engine& engine) const {
    if (held_.empty()) return nullptr;
    SceneObject* target = engine.Find(held_);
    return target ? target->GetComponent<Button>() : nullptr;
}

}  // namespace platform
