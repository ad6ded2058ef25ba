#pragma once
#include <string>

#include <string_view>
#include "ui/Strings.h"

#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"
#include "reflect/Authored.h"

namespace platform {
template <class T>
class TypeBuilder;

// A single-line text input field of the UI. Its text holds at most characterLimit characters
// (0: no limit), counted as UTF-8 characters, not bytes. A person edits it after a press on it
// focuses it: committed text is appended, an input method's composition shows after the text until
// it is committed, backspace takes off one whole character, and Enter ends the edit.
class InputField : public Component {
  public:
    // What the field shows of its text: the text itself, or one dot per character.
    enum class ContentType { Standard, Password };

    std::string text;
    std::string placeholder;  // shown, dimmed, while the text is empty (a key of the string tables, or words)
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;
    bool interactable = true;
    float fontSize = 26.0f;  // in reference pixels
    Color textColor{0.122f, 0.165f, 0.216f, 1.0f};
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    // Stores the text cut to the limit and raises onValueChanged when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    // What a person typing a whole answer does (the bot): ignored unless live and interactable;
    // ends with onEndEdit.
    bool Type(const std::string& value);

    // ---- editing, key by key ----
    // Starts editing; refused unless live and interactable.
    bool Focus();
    bool focused() const { return focused_; }
    // Committed text (typed keys, or what an input method commits): replaces the composition and is
    // appended as far as the limit allows. Control characters and broken UTF-8 are left out.
    void Insert(std::string_view typed);
    // The input method's text being composed, shown but not yet part of the text ("" ends it).
    void Compose(std::string_view composing);
    const std::string& composition() const { return composition_; }
    // Takes off the last character (never part of one); while composing, the input method owns
    // the key.
    void Backspace();
    // Ends editing and raises onEndEdit with the text.
    void EndEdit();

    void Awake() override;
    // A field switched off stops editing; what was being composed is dropped.
    void OnDisable() override;
    static void Describe(TypeBuilder<InputField>& t);

    // Shows the placeholder's key in the table's language (kept, for a change of language).
    void Localize(const Strings& strings);

  private:
    std::string placeholderKey_;
    std::string Limited(const std::string& value) const;
    bool Editable() const { return focused_ && IsLive() && interactable; }

    bool focused_ = false;
    std::string composition_;
};

template <>
inline const EnumNames EnumNamesOf<InputField::ContentType> = {{"Standard", 0}, {"Password", 1}};

}  // namespace platform
