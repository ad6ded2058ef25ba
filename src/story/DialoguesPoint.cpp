/*
 * Plays a conversation as a chain of short routines joined by events. Conversation opens the
 * screen and starts the first line, and each line that has been typed and held raises
 * onOneDialogueComplete. OneDialogueComplete waits out the gap, then starts the next line or
 * announces the end, and AllDialoguesComplete closes. No code here calls those two directly, so
 * without the event wiring the conversation stands still after its first line. closing_ stops
 * pending lines, and endAnnounced_ makes a later skip do nothing.
 */
#include "story/DialoguesPoint.h"

#include "characters/PlayerController.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "story/ConversationHistory.h"
#include "story/DialogueLine.h"
#include "story/DialoguesSystem.h"
#include "ui/Text.h"

namespace game {

using platform::Wait;

namespace {

void SetActive(platform::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

void StopPlayer(const GamePlayManager* level, bool stop) {
    if (level && level->_CurrentPlayer) level->_CurrentPlayer->StopMovement(stop);
}

}  // namespace

// Clears both flags so that the conversation can run, but leaves dialogueIndex alone: the lines
// begin wherever it stands.
void DialoguesPoint::StartDialogues() {
    closing_ = false;
    endAnnounced_ = false;
    if (userCanSkip) {
        if (GamePlayManager* manager = Level()) {
            manager->_ActiveCutScene = &Owner();
            StartRoutine(OfferSkip());
        }
    }
    StartRoutine(Conversation());
}

platform::Routine DialoguesPoint::OfferSkip() {
    co_await Wait(kSkipOfferDelay);
    // Closing already: the button would stay up after the conversation.
    if (!closing_ && !endAnnounced_) SetActive(DialogueLine::SkipButton(Level()), true);
}

platform::Routine DialoguesPoint::Conversation() {
    co_await Wait(dialoguesStartWait);
    if (!dialoguesData.empty()) SetActive(DialogueLine::DialoguesScreen(Level()), true);
    if (dialogueIndex >= 0 && static_cast<std::size_t>(dialogueIndex) < dialoguesData.size())
        dialogue = dialoguesData[static_cast<std::size_t>(dialogueIndex)].dialogueString;
    // Raised before the first line starts, so a wired OnDialoguesStart has stopped the player by
    // the time typing begins.
    onDialoguesStart.Invoke();
    StartRoutine(LineSequence());
}

platform::Routine DialoguesPoint::LineSequence() {
    // Lines and speakers are separate arrays, so the index is checked against each. A line without
    // a speaker is still recorded and held, though no box shows it.
    const bool haveLine =
        dialogueIndex >= 0 && static_cast<std::size_t>(dialogueIndex) < dialoguesData.size();
    const int speaker = dialogueIndex >= 0 && static_cast<std::size_t>(dialogueIndex) < sequence.size()
                            ? sequence[static_cast<std::size_t>(dialogueIndex)]
                            : -1;
    dialogueText = DialogueLine::ShowSpeaker(participants, speaker);
    const DialogueEntity* who = speaker >= 0 && static_cast<std::size_t>(speaker) < participants.size()
                                    ? &participants[speaker]
                                    : nullptr;
    const ReadingOptions reading = PrefsHandler::Reading();
    double hold = 0;
    if (haveLine) {
        const Dialouge& line = dialoguesData[static_cast<std::size_t>(dialogueIndex)];
        ConversationHistory::Record(Level(), who, line.dialogueString, line.dialogueClip);
        // The hold depends on the length of the text as displayed, so a key is resolved before its
        // characters are counted.
        const std::string shown = dialogueText ? dialogueText->Resolve(dialogue) : dialogue;
        hold = reading.HoldAfter(DialogueLine::CharacterCount(shown), line.dialogueDuration,
                                 line.dialogueClip ? line.dialogueClip->length : 0.0);
    }
    co_await DialogueLine::Type(dialogueText, dialogue, reading.textSpeed);
    co_await Wait(hold);
    // Typing does not look at closing_, so a line under way may run on after a skip. This check
    // keeps it from reporting its end and asking for another line.
    if (closing_) co_return;
    onOneDialogueComplete.Invoke();
}

void DialoguesPoint::OnDialoguesStart() {
    StopPlayer(Level(), true);
    SetActive(DialogueLine::HumanControlsScreen(Level()), false);
}

void DialoguesPoint::OneDialogueComplete() {
    if (closing_) return;
    StartRoutine(NextLineAfterGap());
}

platform::Routine DialoguesPoint::NextLineAfterGap() {
    co_await Wait(oneDialogueEndWait);
    // After a skip the lines stop where they are; the close is already on its way.
    if (closing_) co_return;
    platform::Log::Info("OneDialogueComplete");
    if (dialogueIndex >= static_cast<int>(sequence.size()) - 1) {
        AnnounceEnd();
        co_return;
    }
    ++dialogueIndex;
    // Set before LineSequence starts, because that routine types this member and not the array
    // entry.
    if (static_cast<std::size_t>(dialogueIndex) < dialoguesData.size())
        dialogue = dialoguesData[static_cast<std::size_t>(dialogueIndex)].dialogueString;
    StartRoutine(LineSequence());
}

void DialoguesPoint::AnnounceEnd() {
    // Set before the event is raised, so a listener that calls Skip() gets false instead of a
    // second announcement.
    endAnnounced_ = true;
    // Nothing is left to skip: the button goes with the announcement.
    if (userCanSkip) SetActive(DialogueLine::SkipButton(Level()), false);
    onAllDialoguesComplete.Invoke();
}

bool DialoguesPoint::Skip() {
    if (endAnnounced_) {
        platform::Log::Info("DialoguesPoint: the end is already announced; nothing to skip");
        return false;
    }
    // A skip does not set closing_ itself. The lines stop once the announcement's listener calls
    // AllDialoguesComplete.
    AnnounceEnd();
    return true;
}

bool DialoguesPoint::NameSkip(std::string& kind, std::string& /*placement*/) const {
    kind = "DialoguesPoint";
    return true;
}

void DialoguesPoint::OnLevelFailed() {
    LevelActivity::OnLevelFailed();
    // The flags make pending line routines stop, AllDialoguesComplete return and Skip refuse. The
    // HUD is touched just when this object is active, because its screen and button are shared
    // with other conversations.
    closing_ = true;
    endAnnounced_ = true;
    if (Owner().ActiveInHierarchy()) {
        SetActive(DialogueLine::DialoguesScreen(Level()), false);
        DialogueLine::HideSpeakers(participants);
        if (userCanSkip) SetActive(DialogueLine::SkipButton(Level()), false);
    }
}

void DialoguesPoint::AllDialoguesComplete() {
    if (closing_) return;
    closing_ = true;
    StartRoutine(Close());
}

platform::Routine DialoguesPoint::Close() {
    co_await Wait(allDialoguesEndWait);
    platform::Log::Info("AllDialoguesComplete");
    SetActive(DialogueLine::DialoguesScreen(Level()), false);
    DialogueLine::HideSpeakers(participants);
    // Undoes what OnDialoguesStart did: the player may move again and the walking controls return.
    StopPlayer(Level(), false);
    SetActive(DialogueLine::HumanControlsScreen(Level()), true);
    if (userCanSkip) SetActive(DialogueLine::SkipButton(Level()), false);
    // Comes last, after the HUD and the player are restored, since switching the object off ends
    // its routines, this one included.
    Owner().SetActive(false);
}

// Requiring one speaker per line is what lets NextLineAfterGap find the last line from the length
// of sequence.
void DialoguesPoint::CheckAuthored(const DialoguesPoint& d) {
    DialogueLine::CheckSpeakers(d.sequence, d.participants.size(), d.dialoguesData.size(), "dialoguesData");
}

void DialoguesPoint::Describe(platform::TypeBuilder<DialoguesPoint>& t) {
    using D = DialoguesPoint;
    // dialogue and dialogueText are left out because the routines fill them in while the
    // conversation runs.
    t.Field("userCanSkip", &D::userCanSkip);
    t.Field("dialogueIndex", &D::dialogueIndex);
    t.Field("sequence", &D::sequence);
    t.Field("participants", &D::participants);
    t.Field("dialoguesData", &D::dialoguesData);
    t.Field("dialoguesStartWait", &D::dialoguesStartWait);
    t.Field("oneDialogueEndWait", &D::oneDialogueEndWait);
    t.Field("allDialoguesEndWait", &D::allDialoguesEndWait);
    t.Field("onDialoguesStart", &D::onDialoguesStart);
    t.Field("onOneDialogueComplete", &D::onOneDialogueComplete);
    t.Field("onAllDialoguesComplete", &D::onAllDialoguesComplete);
    t.Method<&D::StartDialogues>("StartDialogues");
    t.Method<&D::OnDialoguesStart>("OnDialoguesStart");
    t.Method<&D::OneDialogueComplete>("OneDialogueComplete");
    t.Method<&D::AllDialoguesComplete>("AllDialoguesComplete");
}

}  // namespace game
