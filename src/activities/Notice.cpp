/*
 * Writes a message on a box's first child, if that child has a Text, before activating the box.
 */
#include "activities/Notice.h"

#include "core/SceneObject.h"
#include "ui/Text.h"

namespace game {

void ShowNotice(platform::SceneObject* box, const std::string& message) {
    if (!box) return;
    if (box->ChildCount() > 0) {
        if (auto* text = box->Child(0).GetComponent<platform::Text>()) text->text = message;
    }
    box->SetActive(true);
}

}  // namespace game
