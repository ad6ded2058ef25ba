/*
 * Holds the editing rules of a single-line text field. Whole values (SetText, Type) are cut to the
 * character limit and replace the text, while typed pieces (Insert) are filtered to printable
 * UTF-8 first and then appended as far as room remains. Text still being composed stays in
 * composition_, apart from the text. Insert, Compose and Backspace do nothing until Focus has
 * succeeded, and EndEdit or OnDisable closes the session.
 */
#include "ui/InputField.h"

#include "core/Utf8.h"
#include "reflect/Reflection.h"

namespace platform {

void InputField::Localize(const Strings& strings) {
    // The resolved words overwrite placeholder below, so the key is kept aside; a later call in
    // another language resolves from it again.
    if (Strings::IsKey(placeholder)) placeholderKey_ = placeholder;
    if (!placeholderKey_.empty()) placeholder = strings.Resolve(placeholderKey_);
}
namespace {

std::size_t CountChars(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i = Utf8CharEnd(s, i)) ++n;
    return n;
}

// The length of the well-formed UTF-8 sequence at `i`, or 0 when the bytes there are not one
// (stray continuation bytes, overlong forms, surrogates, beyond U+10FFFF, cut short).
std::size_t ValidSequence(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    std::size_t len = 0;
    char32_t c = 0;
    if (b < 0x80) return 1;
    // Lead bytes 0xC0 and 0xC1 could only begin overlong forms, so the range starts at 0xC2.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        c = b & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, and is refused as overlong; F4 90 80 80 decodes to
    // 0x110000, past the last code point.
    if ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF))) return 0;
    if (c >= 0xD800 && c <= 0xDFFF) return 0;
    return len;
}

// What a single-line field accepts of typed text: whole, well-formed characters, no controls.
std::string Printable(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t len = ValidSequence(typed, i);
        if (len == 0) {
            // Only one byte is skipped, so a good character right after a broken lead survives: E4
            // followed by "A" yields "A".
            ++i;
            continue;
        }
        const auto b = static_cast<unsigned char>(typed[i]);
        if (len > 1 || (b >= 0x20 && b != 0x7F)) out.append(typed.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace

std::string InputField::Limited(const std::string& value) const {
    if (characterLimit <= 0) return value;
    return std::string(Utf8Prefix(value, static_cast<std::size_t>(characterLimit)));
}

void InputField::SetText(const std::string& value) {
    std::string limited = Limited(value);
    // Compared after the cut: with limit 3 and text "abc", setting "abcd" changes nothing and
    // raises no event.
    if (limited == text) return;
    text = std::move(limited);
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = Limited(value);
}

bool InputField::Type(const std::string& value) {
    if (!IsLive() || !interactable) return false;
    SetText(value);
    // Raised even when SetText found the value unchanged.
    onEndEdit.Invoke(text);
    return true;
}

bool InputField::Focus() {
    if (!IsLive() || !interactable) return false;
    focused_ = true;
    return true;
}

void InputField::Insert(std::string_view typed) {
    if (!Editable()) return;
    // Dropped before the filtering, so a commit ends the composition even if nothing gets
    // appended.
    composition_.clear();
    std::string added = Printable(typed);
    if (characterLimit > 0) {
        const std::size_t have = CountChars(text);
        const auto limit = static_cast<std::size_t>(characterLimit);
        // With limit 5 and 3 characters present, "abcd" adds "ab". The comparison comes first
        // because limit - have is unsigned and would wrap if the text were already over the limit.
        added.resize(have >= limit ? 0 : Utf8Prefix(added, limit - have).size());
    }
    if (added.empty()) return;
    text += added;
    onValueChanged.Invoke(text);
}

void InputField::Compose(std::string_view composing) {
    if (!Editable()) return;
    composition_ = Printable(composing);
}

void InputField::Backspace() {
    if (!Editable() || !composition_.empty() || text.empty()) return;
    // Back over the continuation bytes to the character's lead byte; a stray continuation byte
    // with no lead before it goes alone.
    std::size_t start = text.size() - 1;
    // For "a€" (61 E2 82 AC) start steps from 3 to 1, and erasing from there leaves "a".
    while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    if ((static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) start = text.size() - 1;
    text.erase(start);
    onValueChanged.Invoke(text);
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the event, so a handler that calls EndEdit again returns at once.
    focused_ = false;
    composition_.clear();
    if (IsLive()) onEndEdit.Invoke(text);
}

void InputField::Awake() {
    // A text written straight into the field has bypassed the limit; it is cut here without
    // raising onValueChanged.
    text = Limited(text);
}

void InputField::OnDisable() {
    focused_ = false;
    composition_.clear();
}

void InputField::Describe(TypeBuilder<InputField>& t) {
    t.Field("text", &InputField::text);
    t.Field("placeholder", &InputField::placeholder);
    t.Field("contentType", &InputField::contentType);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("interactable", &InputField::interactable);
    t.Field("fontSize", &InputField::fontSize);
    t.Field("textColor", &InputField::textColor);
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
    t.Method<&InputField::SetText>("SetText");
}

}  // namespace platform
