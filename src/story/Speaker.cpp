/*
 * Plays a single authored line on the dialogue screen: StartDialogue starts a routine that sets up
 * the text box and portrait, records the line, types it at the player's reading speed, waits, and
 * then clears and hides what it showed.
 */
#include "story/Speaker.h"

#include "core/SceneObject.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "story/ConversationHistory.h"
#include "story/DialogueLine.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace game {

void Speaker::StartDialogue(float endDelay) {
    StartRoutine(Line(endDelay));
}

platform::Routine Speaker::Line(float endDelay) {
    if (entity.dialogueText) entity.dialogueText->text.clear();
    if (entity.characterImage) {
        entity.characterImage->sprite = entity.characterSprite;
        entity.characterImage->Owner().SetActive(true);
    }
    platform::SceneObject* screen = DialogueLine::DialoguesScreen(Level());
    if (screen) screen->SetActive(true);
    // Recorded before the first wait, so the history holds the line even while it is still being
    // typed.
    ConversationHistory::Record(Level(), &entity, dialogue.dialogueString, dialogue.dialogueClip);
    co_await DialogueLine::Type(entity.dialogueText, dialogue.dialogueString,
                                PrefsHandler::Reading().textSpeed);
    co_await platform::Wait(endDelay);
    if (entity.dialogueText) entity.dialogueText->text.clear();
    if (entity.characterImage) entity.characterImage->Owner().SetActive(false);
    // The screen was looked up once, before the waits, so it has to outlive the typing and the
    // delay.
    if (screen) screen->SetActive(false);
}

void Speaker::Describe(platform::TypeBuilder<Speaker>& t) {
    t.Field("entity", &Speaker::entity);
    t.Field("dialogue", &Speaker::dialogue);
    t.Method<&Speaker::StartDialogue>("StartDialogue");
}

}  // namespace game
