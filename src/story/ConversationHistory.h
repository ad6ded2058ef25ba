#pragma once
#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "core/Component.h"
#include "reflect/Authored.h"

namespace platform {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace platform

namespace game {

class GamePlayManager;
struct DialogueEntity;

// The lines said so far in this level, in the order they were said, for the conversation history.
// It sits on the HUD's dialogue screen; every conversation adds a line as it starts showing it, so a
// skipped conversation's unsaid lines never get in.
class ConversationHistory : public platform::Component {
  public:
    struct Said {
        std::string speaker;  // a key of the string tables (the participant's name), or words
        platform::AssetPath portrait;
        std::string line;                              // a key of the string tables, or words
        platform::AssetRef<platform::AudioClip> clip;  // the voice, when the line had one
    };

    // The button that opens the history, shown while the dialogue screen is.
    platform::SceneObject* openButton = nullptr;

    void Add(Said said);
    const std::vector<Said>& Lines() const { return lines_; }
    // The level's history (on its dialogue screen); nullptr without one.
    static ConversationHistory* Of(const GamePlayManager* level);
    // Adds the line the participant says, when the level has a history.
    static void Record(const GamePlayManager* level, const DialogueEntity* who, const std::string& line,
                       const platform::AssetRef<platform::AudioClip>& clip = {});

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(platform::TypeBuilder<ConversationHistory>& t);

  private:
    std::vector<Said> lines_;
};

}  // namespace game
