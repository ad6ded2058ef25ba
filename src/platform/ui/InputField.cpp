#include "ui/InputField.h"

#include "core/Utf8.h"
#include "reflect/Reflection.h"

namespace platform {

std::string InputField::Limited(const std::string& value) const {
    if (characterLimit <= 0) return value;
    return std::string(Utf8Prefix(value, static_cast<std::size_t>(characterLimit)));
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
    t.Method<&InputField::SetText>("SetText");
}

}  // namespace platform
