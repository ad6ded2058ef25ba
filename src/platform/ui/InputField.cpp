#include "ui/InputField.h"

#include "reflect/Reflection.h"

namespace platform {

std::string InputField::Limited(const std::string& value) const {
    if (characterLimit <= 0) return value;
    // Cut at a character boundary: continuation bytes (10xxxxxx) belong to the character before.
    int characters = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if ((byte & 0xC0) != 0x80 && characters++ == characterLimit) return value.substr(0, i);
    }
    return value;
}

void InputField::SetText(const std::string& value) {
    std::string limited = Limited(value);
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
    onEndEdit.Invoke(text);
    return true;
}

void InputField::Awake() {
    text = Limited(text);
}

void InputField::Describe(TypeBuilder<InputField>& t) {
    t.Field("text", &InputField::text);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("interactable", &InputField::interactable);
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
    t.Method("SetText", &InputField::SetText);
}

}  // namespace platform
