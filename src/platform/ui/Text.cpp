/*
 * Keeps a shown text tied to its key, so that it can be written again in another language. Show
 * records the key, its args and the words they gave; Localize later compares the current text with
 * those words to tell whether the key still applies. Going live runs Localize with the engine's
 * tables.
 */
#include "ui/Text.h"

#include "core/Engine.h"
#include "reflect/Reflection.h"

namespace platform {

void Text::Show(std::string_view keyOrText, const Strings::Args& args) {
    if (Strings::IsKey(keyOrText)) {
        key_ = std::string(keyOrText);
        args_ = args;
        text = Resolve(key_, args_);
        shown_ = text;
        return;
    }
    key_.clear();
    args_.clear();
    text = Strings::Fill(keyOrText, args);
}

std::string Text::Resolve(std::string_view keyOrText, const Strings::Args& args) const {
    // Without a table a key comes back unchanged, as a key can hold no braces to fill.
    return strings_ ? strings_->Format(keyOrText, args) : Strings::Fill(keyOrText, args);
}

void Text::Localize(Strings& strings) {
    strings_ = &strings;
    if (Strings::IsKey(text)) {
        // The key itself stands in the text when it was shown before the Text had a table.
        if (text != key_) {
            key_ = text;
            args_.clear();
        }
    } else if (key_.empty() || text != shown_) {
        key_.clear();
        args_.clear();
        return;
    }
    text = strings.Format(key_, args_);
    shown_ = text;
}

void Text::GoingLive() {
    Localize(engine().strings());
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text);
    t.Field("color", &Text::color);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("verticalAlignment", &Text::verticalAlignment);
    t.Field("wrap", &Text::wrap);
}

}  // namespace platform
