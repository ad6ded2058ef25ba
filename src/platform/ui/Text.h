#pragma once
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "reflect/Reflection.h"
#include "ui/Strings.h"

namespace platform {

// A text element of the UI, drawn in its layout's box: wrapped to the box's width by the rules of
// Chinese typesetting (LineBreaker), aligned within it. A text that shows a key of the string tables
// ("@menu.play") keeps the key, so a change of language shows it anew.
class Text : public Component {
  public:
    enum class Align { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    std::string text;
    Color color;
    float fontSize = 26.0f;  // in reference pixels
    Align alignment = Align::Left;
    VerticalAlign verticalAlignment = VerticalAlign::Top;
    bool wrap = true;

    // Shows a key's text, its slots filled from args, kept for a change of language; anything else
    // is shown as given (its slots filled too) and forgets the key.
    void Show(std::string_view keyOrText, const Strings::Args& args = {});
    // A key's text in the language this Text shows (the words themselves when it is no key, or
    // before the Text has a table): for a line typed out a character at a time.
    std::string Resolve(std::string_view keyOrText, const Strings::Args& args = {}) const;
    // Takes the table and shows the key the text holds; a text the game has written over since the
    // key was shown is left as it is.
    void Localize(Strings& strings);
    // Going live, the Text takes its engine's tables and shows its key in their language.
    void GoingLive() override;
    // The string tables this Text shows (its engine's); nullptr before it was first shown.
    Strings* Table() const { return strings_; }
    // The key shown ("@menu.play"), empty when the text is the game's own words.
    const std::string& Key() const { return key_; }
    const Strings::Args& KeyArgs() const { return args_; }

    static void Describe(TypeBuilder<Text>& t);

  private:
    Strings* strings_ = nullptr;
    std::string key_;
    Strings::Args args_;
    std::string shown_;  // the text the key gave, to tell it from words the game wrote since
};

template <>
inline const EnumNames EnumNamesOf<Text::Align> = {{"Left", 0}, {"Center", 1}, {"Right", 2}};
template <>
inline const EnumNames EnumNamesOf<Text::VerticalAlign> = {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}};

}  // namespace platform
