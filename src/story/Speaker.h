#pragma once
#include "core/Routine.h"
#include "mission/LevelActivity.h"
#include "story/DialoguesSystem.h"

namespace game {

// One line of one character in the dialogue screen, closed again after a given delay.
class Speaker : public LevelActivity {
  public:
    DialogueEntity entity;
    Dialouge dialogue;

    // Timed: shows and types the line, and closes the screen `endDelay` seconds after it is typed.
    void StartDialogue(float endDelay);

    static void Describe(platform::TypeBuilder<Speaker>& t);

  private:
    platform::Routine Line(float endDelay);
};

}  // namespace game
