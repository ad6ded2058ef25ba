#pragma once
#include <string>

#include "ui/UiKeyboard.h"
#include "ui/UiLayout.h"

namespace platform {

class Engine;
class Button;
class SceneObject;

// The topmost live UI element under a window pixel that a pointer lands on (one with a picture, a
// button, a slider or pointer events; texts let the pointer through), or nullptr.
SceneObject* UiElementAt(Engine& engine, const UiCanvas& canvas, float x, float y);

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
