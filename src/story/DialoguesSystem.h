#pragma once
#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "core/Event.h"
#include "core/Routine.h"
#include "mission/LevelActivity.h"
#include "reflect/Authored.h"

namespace platform {
class AudioSource;
class Image;
class Text;
}  // namespace platform

namespace game {

// One line of a conversation.
struct Dialouge {
    std::string dialogueString;
    platform::AssetRef<platform::AudioClip> dialogueClip;  // voice; only cut-scene conversations play it
    float dialogueDuration = 0;                            // hold after the line is typed, seconds
    static void Describe(platform::TypeBuilder<Dialouge>& t);
};

struct DialogueEntity;

// The conversation inside a cut scene: it sits on the cut scene's object, speaks each line's voice
// clip while typing it, and hands over to the cut scene's ending when it has closed.
class DialoguesSystem : public LevelActivity {
  public:
    enum class VoiceGender { Female = 0, Male = 1 };

    int dialogueIndex = 0;
    std::vector<int> sequence;  // speaker (index in participants) of each line
    std::vector<DialogueEntity> participants;
    std::vector<Dialouge> dialogues;
    float dialoguesStartWait = 1;
    float allDialoguesEndWait = 2;
    std::string dialogueCharacters;  // the current line
    platform::Text* dialogueText = nullptr;
    platform::Event<> onDialoguesStart;
    platform::Event<> onOneDialogueComplete;
    platform::Event<> onAllDialoguesComplete;

    void StartDialogues();
    // Timed: after the line's own hold, the next line or the end.
    void OneDialogueComplete();
    // Timed: after allDialoguesEndWait, closes the screen and starts the cut scene's ending.
    // A second call (the last line after a skip) changes nothing.
    void AllDialoguesComplete();
    // Plays the clip on the current speaker's source unless that source still plays an earlier one.
    void Speak(const platform::AssetRef<platform::AudioClip>& clip);

    // A lost level ends the conversation where it stands.
    void OnLevelFailed() override;

    static void CheckAuthored(const DialoguesSystem& d);
    static void Describe(platform::TypeBuilder<DialoguesSystem>& t);

  private:
    platform::Routine Conversation();
    platform::Routine LineSequence();
    platform::Routine NextLineAfterHold();
    platform::Routine Close();
    const DialogueEntity* CurrentSpeaker() const;

    bool closing_ = false;
};

// One participant: the voice, the portrait and the text box of the dialogue screen.
struct DialogueEntity {
    DialoguesSystem::VoiceGender gender = DialoguesSystem::VoiceGender::Female;
    platform::AudioSource* _AudioSource = nullptr;
    platform::Image* characterImage = nullptr;  // shown only while this participant speaks
    platform::Text* dialogueText = nullptr;
    platform::AssetPath characterSprite;
    std::string name;  // who speaks, as the conversation history names them (a key of the string tables)
    static void Describe(platform::TypeBuilder<DialogueEntity>& t);
};

}  // namespace game

template <>
inline const platform::EnumNames platform::EnumNamesOf<game::DialoguesSystem::VoiceGender> = {{"Female", 0},
                                                                                              {"Male", 1}};
