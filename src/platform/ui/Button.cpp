/*
 * Passes a click on to its listeners once the live and interactable checks hold, and registers the
 * button with reflection.
 */
#include "ui/Button.h"

#include "reflect/Reflection.h"

namespace platform {

bool Button::Click() {
    if (!IsLive() || !interactable) return false;
    onClick.Invoke();
    return true;
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable);
    t.Field("onClick", &Button::onClick);
    t.Method<&Button::ClickFromEvent>("Click");
}

}  // namespace platform
