#pragma once
#include <string>
#include <vector>

#include "core/Routine.h"
#include "core/RoutineHandle.h"
#include "mission/LevelActivity.h"

namespace platform {
class SceneObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Typing an assignment: while the player holds the type control the text is written out one
// character about every 0.1 s; once all but its last character show, holding the control once
// more wins the level. Characters are whole UTF-8 characters, never a part of one.
class Assignment : public LevelActivity {
  public:
    bool isAssignmentStarted = false;
    bool textFillingFlag = false;
    platform::SceneObject* assignmentCanvas = nullptr;
    platform::SceneObject* endPanel = nullptr;
    platform::Text* assignmentText = nullptr;
    std::string assignmentString =
        "A mobile operating system is the software that runs a phone or tablet: it manages the screen, "
        "touch input, memory, storage, network and battery, and lets people install apps to call, "
        "browse and play.";
    int stringLength = 0;
    int characterIndex = 0;
    std::vector<std::string> stringInChars;

    void StartAssignment();
    // The type control: true when pressed, false when released. There is one typing chain: a
    // press while it runs (quick taps) keeps it going rather than starting a second one.
    void TextFilling(bool flag);
    void StartFillText();

    platform::SceneObject* ActivityScreen() const override { return assignmentCanvas; }

    static void Describe(platform::TypeBuilder<Assignment>& t);

  private:
    platform::Routine TypingSteps();

    platform::RoutineHandle typing_;
};

}  // namespace game
