/*
 * Writes a message into a box before activating it, so the box does not open on its previous text.
 */
#include "activities/Notice.h"

#include "core/SceneObject.h"
#include "ui/Text.h"

namespace game {

void ShowNotice(platform::SceneObject* box, const std::string& message, const platform::Strings::Args& args) {
    if (!box) return;
    if (box->ChildCount() > 0) {
        if (auto* text = box->Child(0).GetComponent<platform::Text>()) text->Show(message, args);
    }
    box->SetActive(true);
}

}  // namespace game
