/*
 * Plays the voiced conversation of a cut scene, one line at a time. LineSequence records, speaks
 * and types the current line, then raises onOneDialogueComplete; OneDialogueComplete holds the
 * line for reading and moves dialogueIndex on. After the last line onAllDialoguesComplete is
 * raised, and AllDialoguesComplete closes the screen and asks the cut scene on the same object to
 * end. These steps are linked through the events alone, so they must be wired back to the two
 * methods for the conversation to advance. closing_ is the shared stop flag that the waiting
 * routines test.
 */
#include "story/DialoguesSystem.h"

#include <stdexcept>

#include "audio/AudioSource.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "story/ConversationHistory.h"
#include "story/CutSceneManager.h"
#include "story/DialogueLine.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace game {

using platform::Wait;

void DialoguesSystem::StartDialogues() {
    closing_ = false;
    StartRoutine(Conversation());
}

platform::Routine DialoguesSystem::Conversation() {
    co_await Wait(dialoguesStartWait);
    // Without lines the screen stays hidden, but the start event and LineSequence still run, so an
    // empty conversation also reaches its end and the cut scene is not left waiting.
    if (!dialogues.empty()) {
        if (platform::SceneObject* screen = DialogueLine::DialoguesScreen(Level())) screen->SetActive(true);
        if (dialogueIndex >= 0 && static_cast<std::size_t>(dialogueIndex) < dialogues.size())
            dialogueCharacters = dialogues[static_cast<std::size_t>(dialogueIndex)].dialogueString;
    }
    onDialoguesStart.Invoke();
    StartRoutine(LineSequence());
}

// Goes from line to speaker in two checked steps: with sequence {0, 1, 0}, dialogueIndex 1 gives
// participant 1. The pointer refers into participants, so it holds just as long as that vector is
// not changed.
const DialogueEntity* DialoguesSystem::CurrentSpeaker() const {
    if (dialogueIndex < 0 || static_cast<std::size_t>(dialogueIndex) >= sequence.size()) return nullptr;
    const int who = sequence[static_cast<std::size_t>(dialogueIndex)];
    if (who < 0 || static_cast<std::size_t>(who) >= participants.size()) return nullptr;
    return &participants[static_cast<std::size_t>(who)];
}

platform::Routine DialoguesSystem::LineSequence() {
    const int speaker = dialogueIndex >= 0 && static_cast<std::size_t>(dialogueIndex) < sequence.size()
                            ? sequence[static_cast<std::size_t>(dialogueIndex)]
                            : -1;
    dialogueText = DialogueLine::ShowSpeaker(participants, speaker);
    if (dialogues.empty() || dialogueIndex < 0 ||
        static_cast<std::size_t>(dialogueIndex) >= dialogues.size()) {
        // With no line to show, the completion is raised at once, which keeps the chain moving
        // instead of stopping here.
        onOneDialogueComplete.Invoke();
        co_return;
    }
    const Dialouge& line = dialogues[static_cast<std::size_t>(dialogueIndex)];
    ConversationHistory::Record(Level(), CurrentSpeaker(), line.dialogueString, line.dialogueClip);
    // Speak starts the clip and returns without waiting, so voice and typing begin together.
    Speak(line.dialogueClip);
    co_await DialogueLine::Type(dialogueText, dialogueCharacters, PrefsHandler::Reading().textSpeed);
    // Raised as soon as typing ends. The reading hold comes afterwards, in NextLineAfterHold,
    // whereas DialoguesPoint holds the line before it raises its event.
    onOneDialogueComplete.Invoke();
}

void DialoguesSystem::Speak(const platform::AssetRef<platform::AudioClip>& clip) {
    const DialogueEntity* speaker = CurrentSpeaker();
    // Without a speaker, a source or a clip the line goes unvoiced but is still typed and
    // recorded.
    if (!speaker || !speaker->_AudioSource || !clip) return;
    platform::AudioSource& source = *speaker->_AudioSource;
    // The earlier line is still being spoken: the new one goes unvoiced rather than cutting it off.
    if (source.isPlaying()) return;
    source.clip = clip;
    // A spoken line is heard on the voices' bus, which music and effects make way for.
    source.bus = platform::AudioSource::Bus::Voices;
    source.Play();
}

// Called when a line has been typed. Once the conversation is closing, a late completion starts
// nothing.
void DialoguesSystem::OneDialogueComplete() {
    if (closing_) return;
    StartRoutine(NextLineAfterHold());
}

platform::Routine DialoguesSystem::NextLineAfterHold() {
    const bool haveLine = dialogueIndex >= 0 && static_cast<std::size_t>(dialogueIndex) < dialogues.size();
    double hold = 0;
    if (haveLine) {
        const Dialouge& line = dialogues[static_cast<std::size_t>(dialogueIndex)];
        // Resolved again from the array entry, so that the hold follows the number of characters
        // on screen and not the length of a key. Without a text box the raw string is counted.
        const std::string shown =
            dialogueText ? dialogueText->Resolve(line.dialogueString) : line.dialogueString;
        // The clip's full length is passed even though it started along with the typing; a line
        // without a clip passes 0.
        hold = PrefsHandler::Reading().HoldAfter(DialogueLine::CharacterCount(shown), line.dialogueDuration,
                                                 line.dialogueClip ? line.dialogueClip->length : 0.0);
    }
    co_await Wait(hold);
    // A skip that closed the conversation meanwhile stops the lines where they are.
    if (closing_) co_return;
    platform::Log::Info("OneDialogueComplete");
    // The size is cast before 1 is subtracted, so an empty list gives -1 and index 0 ends the
    // conversation. Subtracting from the unsigned size would wrap to a huge number.
    if (dialogueIndex >= static_cast<int>(dialogues.size()) - 1) {
        onAllDialoguesComplete.Invoke();
        co_return;
    }
    ++dialogueIndex;
    // LineSequence types this member, so it must hold the new line before that routine starts.
    dialogueCharacters = dialogues[static_cast<std::size_t>(dialogueIndex)].dialogueString;
    StartRoutine(LineSequence());
}

void DialoguesSystem::OnLevelFailed() {
    LevelActivity::OnLevelFailed();
    // An inactive conversation leaves the shared dialogue screen alone, as another one may be
    // using it.
    if (!Owner().ActiveInHierarchy()) return;
    closing_ = true;
    if (platform::SceneObject* screen = DialogueLine::DialoguesScreen(Level())) screen->SetActive(false);
    DialogueLine::HideSpeakers(participants);
}

void DialoguesSystem::AllDialoguesComplete() {
    // The last line and a skip may both announce the end; the conversation closes once.
    if (closing_) return;
    // Set before the wait in Close, so a hold that runs out meanwhile does not start another line.
    closing_ = true;
    StartRoutine(Close());
}

platform::Routine DialoguesSystem::Close() {
    co_await Wait(allDialoguesEndWait);
    platform::Log::Info("AllDialoguesComplete");
    if (platform::SceneObject* screen = DialogueLine::DialoguesScreen(Level())) screen->SetActive(false);
    DialogueLine::HideSpeakers(participants);
    // Control returns to the cut scene here. If a skip has already begun the ending, this request
    // is dropped; on an object without a cut scene the conversation just closes. The object itself
    // stays on, unlike in DialoguesPoint.
    if (auto* cutScene = Owner().GetComponent<CutSceneManager>()) cutScene->OnCutSceneEnd();
}

// Stricter than the check in DialoguesPoint, which plays no voice: here each line needs a clip and
// each participant an audio source.
void DialoguesSystem::CheckAuthored(const DialoguesSystem& d) {
    DialogueLine::CheckSpeakers(d.sequence, d.participants.size(), d.dialogues.size(), "dialogues");
    for (std::size_t i = 0; i < d.dialogues.size(); ++i) {
        // Every spoken line has its recording; a silent line would leave the voice out unnoticed.
        if (!d.dialogues[i].dialogueClip)
            throw std::runtime_error("dialogues/" + std::to_string(i) + " has no dialogueClip");
    }
    for (std::size_t i = 0; i < d.participants.size(); ++i) {
        // Speak passes over a missing source silently, so it is reported here, by the
        // participant's position.
        if (!d.participants[i]._AudioSource)
            throw std::runtime_error("participants/" + std::to_string(i) +
                                     " has no _AudioSource for its voice");
    }
}

// Both conversation players use this type. DialoguesPoint takes from the clip just its length for
// the hold and the reference for the history.
void Dialouge::Describe(platform::TypeBuilder<Dialouge>& t) {
    t.Field("dialogueString", &Dialouge::dialogueString);
    t.Field("dialogueClip", &Dialouge::dialogueClip);
    t.Field("dialogueDuration", &Dialouge::dialogueDuration);
}

// Shared by both players too; of the two, just DialoguesSystem plays through _AudioSource.
void DialogueEntity::Describe(platform::TypeBuilder<DialogueEntity>& t) {
    t.Field("gender", &DialogueEntity::gender);
    t.Field("_AudioSource", &DialogueEntity::_AudioSource);
    t.Field("characterImage", &DialogueEntity::characterImage);
    t.Field("dialogueText", &DialogueEntity::dialogueText);
    t.Field("characterSprite", &DialogueEntity::characterSprite);
    t.Field("name", &DialogueEntity::name);
}

void DialoguesSystem::Describe(platform::TypeBuilder<DialoguesSystem>& t) {
    using D = DialoguesSystem;
    t.Field("dialogueIndex", &D::dialogueIndex);
    t.Field("sequence", &D::sequence);
    t.Field("participants", &D::participants);
    t.Field("dialogues", &D::dialogues);
    t.Field("dialoguesStartWait", &D::dialoguesStartWait);
    t.Field("allDialoguesEndWait", &D::allDialoguesEndWait);
    t.Field("onDialoguesStart", &D::onDialoguesStart);
    t.Field("onOneDialogueComplete", &D::onOneDialogueComplete);
    t.Field("onAllDialoguesComplete", &D::onAllDialoguesComplete);
    // Registered by name so that authored events can call them; the last two carry the
    // conversation from line to line and to its close.
    t.Method<&D::StartDialogues>("StartDialogues");
    t.Method<&D::OneDialogueComplete>("OneDialogueComplete");
    t.Method<&D::AllDialoguesComplete>("AllDialoguesComplete");
}

}  // namespace game
