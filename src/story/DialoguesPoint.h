#pragma once
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/Routine.h"
#include "mission/LevelActivity.h"
#include "story/DialoguesSystem.h"

namespace game {

// A conversation placed in a level and started by an authored step. It holds the player still
// while it runs, may offer the HUD's skip button, and switches its own object off when done.
// Its three events are wired in content to the operations of the same names, which advance it.
class DialoguesPoint : public LevelActivity {
  public:
    bool userCanSkip = false;
    int dialogueIndex = 0;
    std::vector<int> sequence;
    std::vector<DialogueEntity> participants;
    std::vector<Dialouge> dialoguesData;
    float dialoguesStartWait = 1;
    float oneDialogueEndWait = 2;
    float allDialoguesEndWait = 2;
    std::string dialogue;  // the current line
    platform::Text* dialogueText = nullptr;
    platform::Event<> onDialoguesStart;
    platform::Event<> onOneDialogueComplete;
    platform::Event<> onAllDialoguesComplete;

    void StartDialogues();
    // Locks the player and hides the walking controls.
    void OnDialoguesStart();
    // Timed: after oneDialogueEndWait, the next line or the end.
    void OneDialogueComplete();
    // Timed: after allDialoguesEndWait, closes the conversation and gives the player back. The
    // last line and a skip may both call it; only the first closes.
    void AllDialoguesComplete();
    // The HUD's skip: announces the end at once. Once the end has been announced (by the last
    // line or an earlier skip) there is nothing to skip: false, and nothing happens.
    bool Skip();
    bool NameSkip(std::string& kind, std::string& placement) const override;
    bool EndAnnounced() const { return endAnnounced_; }

    // A lost level ends the conversation where it stands: no more lines, no end to announce.
    void OnLevelFailed() override;

    static void CheckAuthored(const DialoguesPoint& d);
    static void Describe(platform::TypeBuilder<DialoguesPoint>& t);

  private:
    platform::Routine Conversation();
    platform::Routine LineSequence();
    platform::Routine NextLineAfterGap();
    platform::Routine Close();
    platform::Routine OfferSkip();
    void AnnounceEnd();

    bool closing_ = false;
    bool endAnnounced_ = false;
};

}  // namespace game
