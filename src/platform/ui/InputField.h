#pragma once
#include <string>

#include "core/Component.h"
#include "core/Event.h"

namespace platform {
template <class T>
class TypeBuilder;

// A text input field of the UI. Its text holds at most characterLimit characters (0: no limit),
// counted as UTF-8 characters, not bytes.
class InputField : public Component {
  public:
    std::string text;
    int characterLimit = 0;
    bool interactable = true;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    // Stores the text cut to the limit and raises onValueChanged when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    // What a person typing does: ignored unless live and interactable; ends with onEndEdit.
    bool Type(const std::string& value);

    void Awake() override;
    static void Describe(TypeBuilder<InputField>& t);

  private:
    std::string Limited(const std::string& value) const;
};

}  // namespace platform
