#pragma once
#include <string>
#include <string_view>

namespace platform {

class Engine;
class InputField;
class SceneObject;

// The UI's keyboard focus: the one text input field being edited, and the text and keys a person
// types into it. The window feeds it from the system's text input (committed text and input
// method compositions); tests and the bot call it the same way.
class UiKeyboard {
  public:
    // A press on the UI: on a field it starts editing that field; anywhere else it ends the edit.
    void PressOn(Engine& engine, SceneObject* element);
    // Starts editing `field`, ending the edit of any other; false when the field refuses.
    bool Focus(Engine& engine, InputField& field);
    // The field being edited now, or nullptr (none, or it went away or was switched off).
    InputField* focused(Engine& engine) const;
    // Whether typed text has somewhere to go (the window turns the system's text input on).
    bool wantsText(Engine& engine) const { return focused(engine) != nullptr; }

    void Text(Engine& engine, std::string_view committed);
    void Compose(Engine& engine, std::string_view composing);
    void Backspace(Engine& engine);
    // Enter: ends the edit, raising the field's end-edit event.
    void Enter(Engine& engine);
    // Ends the edit, if any.
    void Release(Engine& engine);

  private:
    // Kept by path: the field may go away while focused.
    std::string focused_;
};

}  // namespace platform
