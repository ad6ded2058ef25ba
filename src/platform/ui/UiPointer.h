#pragma once
#include <string>
#include <vector>

#include "ui/UiKeyboard.h"
#include "ui/UiLayout.h"

namespace platform {

class Engine;
class Button;
class SceneObject;

// The topmost live UI element under a window pixel that a pointer lands on (one with a picture, a
// button, a slider or pointer events; texts let the pointer through), or nullptr. Topmost as drawn:
// band by band, tree order within a band (UiStack); banners and the fade let the pointer through.
SceneObject* UiElementAt(Engine& engine, const UiCanvas& canvas, float x, float y);

// The modal screen shown on top and the buttons on it a person can press now, as the scene stands
// (the pointers hold until objects are switched, moved or destroyed; ask again each frame).
struct ModalScreen {
    // The element that names the Modal band for the topmost visible modal element (the screen, such
    // as the pause screen); nullptr when no modal screen shows.
    SceneObject* screen = nullptr;
    // Its live, interactable buttons that a pointer at the button's centre would press (nothing
    // covers that point), in tree order. Empty with a screen shown: a person is stuck on it.
    std::vector<Button*> buttons;
};
ModalScreen TopModalScreen(Engine& engine, const UiCanvas& canvas);

// A person's pointer (mouse or touch) on the UI. A button fires when released over the element it
// was pressed on; sliders follow the drag; pointer event triggers get down, drag and up; a press on
// a text input field gives it the keyboard, and a press anywhere else takes the keyboard away.
class UiPointer {
  public:
    void Down(Engine& engine, const UiCanvas& canvas, float x, float y);
    void Move(Engine& engine, const UiCanvas& canvas, float x, float y);
    void Up(Engine& engine, const UiCanvas& canvas, float x, float y);
    // The button held down now, shown pressed; nullptr when none.
    const Button* pressed(Engine& engine) const;
    UiKeyboard& keyboard() { return keyboard_; }

  private:
    // Kept by path: the element may go away between press and release.
    std::string held_;
    float grip_ = 0;  // where on a slider's handle the press took it, in pixels from its centre
    UiKeyboard keyboard_;
};

}  // namespace platform
