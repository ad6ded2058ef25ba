/*
 * Routes typed text and keys to the one field being edited. Only the field's path is stored, and
 * each call looks the object up again and asks the field whether it still has focus, so a vanished
 * or disabled field simply receives nothing.
 */
#include "ui/UiKeyboard.h"

#include "core/Engine.h"
#include "ui/InputField.h"

namespace platform {

void UiKeyboard::PressOn(Engine& engine, SceneObject* element) {
    InputField* field = element ? element->GetComponent<InputField>() : nullptr;
    // A second press on the same field must not end its edit, which would drop the composition and
    // raise onEndEdit.
    if (field && field == focused(engine)) return;
    Release(engine);
    if (field) Focus(engine, *field);
}

bool UiKeyboard::Focus(Engine& engine, InputField& field) {
    if (InputField* current = focused(engine); current && current != &field) current->EndEdit();
    focused_.clear();
    // When the field refuses, the previous edit has already ended and no path is kept.
    if (!field.Focus()) return false;
    focused_ = field.Owner().Path();
    return true;
}

InputField* UiKeyboard::focused(Engine& engine) const {
    if (focused_.empty()) return nullptr;
    SceneObject* o = engine.Find(focused_);
    InputField* field = o ? o->GetComponent<InputField>() : nullptr;
    // A field that was switched off has stopped editing by itself.
    return field && field->focused() ? field : nullptr;
}

void UiKeyboard::Text(Engine& engine, std::string_view committed) {
    if (InputField* f = focused(engine)) f->Insert(committed);
}

void UiKeyboard::Compose(Engine& engine, std::string_view composing) {
    if (InputField* f = focused(engine)) f->Compose(composing);
}

void UiKeyboard::Backspace(Engine& engine) {
    if (InputField* f = focused(engine)) f->Backspace();
}

void UiKeyboard::Enter(Engine& engine) {
    // While composing, Enter belongs to the input method (it commits the composition).
    InputField* f = focused(engine);
    if (!f || !f->composition().empty()) return;
    Release(engine);
}

void UiKeyboard::Release(Engine& engine) {
    InputField* f = focused(engine);
    // Cleared before EndEdit, so a listener that focuses another field does not have its new path
    // wiped.
    focused_.clear();
    if (f) f->EndEdit();
}

}  // namespace platform
