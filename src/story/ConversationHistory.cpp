/*
 * Keeps the spoken lines in a component that is found through the level's dialogue screen, so a
 * caller needs just the level. Record looks the component up, builds an entry and appends it.
 * Enabling and disabling the component also switches the button that opens the list.
 */
#include "story/ConversationHistory.h"

#include "core/SceneObject.h"
#include "reflect/Reflection.h"
#include "story/DialogueLine.h"
#include "story/DialoguesSystem.h"

namespace game {

void ConversationHistory::Add(Said said) {
    lines_.push_back(std::move(said));
}

ConversationHistory* ConversationHistory::Of(const GamePlayManager* level) {
    platform::SceneObject* screen = DialogueLine::DialoguesScreen(level);
    return screen ? screen->GetComponent<ConversationHistory>() : nullptr;
}

void ConversationHistory::Record(const GamePlayManager* level, const DialogueEntity* who,
                                 const std::string& line,
                                 const platform::AssetRef<platform::AudioClip>& clip) {
    ConversationHistory* history = Of(level);
    if (!history || line.empty()) return;
    // A line without a participant is still listed, with an empty speaker and portrait.
    history->Add(
        {who ? who->name : std::string(), who ? who->characterSprite : platform::AssetPath{}, line, clip});
}

void ConversationHistory::OnEnable() {
    if (openButton) openButton->SetActive(true);
}

void ConversationHistory::OnDisable() {
    if (openButton) openButton->SetActive(false);
}

void ConversationHistory::Describe(platform::TypeBuilder<ConversationHistory>& t) {
    t.Field("openButton", &ConversationHistory::openButton);
}

}  // namespace game
