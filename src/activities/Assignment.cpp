/*
 * Writes an assignment out while a control is held, then completes the level. StartAssignment cuts
 * the text into characters, TextFilling records whether the control is held, and one typing
 * routine reads that flag between characters. characterIndex outlives the routine, so a release
 * ends the chain and the next press carries on from the same place. StartAssignment has to run
 * before any typing, since until then stringLength is 0 and a press goes straight to the ending.
 */
#include "activities/Assignment.h"

#include <string>

#include "audio/SoundCues.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Utf8.h"
#include "core/Wait.h"
#include "mission/GamePlayManager.h"
#include "reflect/Reflection.h"
#include "ui/Text.h"

namespace game {

namespace {
void SetActive(platform::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void Assignment::StartAssignment() {
    isAssignmentStarted = true;
    SetActive(assignmentCanvas, true);
    stringInChars.clear();
    const std::string shown = assignmentText ? assignmentText->Resolve(assignmentString) : assignmentString;
    // Each pass takes the bytes from at up to the end of one character, so a two-byte letter
    // becomes one entry and stringLength counts characters, not bytes.
    for (std::size_t at = 0; at < shown.size();) {
        const std::size_t end = platform::Utf8CharEnd(shown, at);
        stringInChars.push_back(shown.substr(at, end - at));
        at = end;
    }
    stringLength = static_cast<int>(stringInChars.size());
}

void Assignment::TextFilling(bool flag) {
    textFillingFlag = flag;
    if (flag) StartFillText();
}

void Assignment::StartFillText() {
    if (engine().routines().IsRunning(typing_)) return;  // the press extends it
    typing_ = StartRoutine(TypingSteps());
}

platform::Routine Assignment::TypingSteps() {
    for (;;) {
        // With 5 characters this writes indexes 0 to 3; index 4 takes the other branch.
        if (characterIndex < stringLength - 1) {
            if (assignmentText)
                assignmentText->text += stringInChars[static_cast<std::size_t>(characterIndex)];
            // A key heard for each character, three keys' sounds in turn.
            if (auto* sounds = Owner().GetComponent<platform::SoundCues>())
                sounds->Play("key" + std::to_string(characterIndex % 3 + 1));
            co_await platform::NextFrame();
            // Advanced before the flag is checked, so a release does not make the next press write
            // the same character again.
            ++characterIndex;
        } else {
            // Everything but the last character shows: holding the control now hands the work in.
            if (!textFillingFlag) co_return;
            textFillingFlag = false;
            SetActive(endPanel, true);
            co_await platform::Wait(2);
            SetActive(assignmentCanvas, false);
            if (GamePlayManager* level = Level()) level->GameComplete(0);
            co_return;
        }
        if (!textFillingFlag) co_return;
        co_await platform::Wait(0.1);
    }
}

void Assignment::Describe(platform::TypeBuilder<Assignment>& t) {
    t.Field("isAssignmentStarted", &Assignment::isAssignmentStarted);
    t.Field("textFillingFlag", &Assignment::textFillingFlag);
    t.Field("assignmentCanvas", &Assignment::assignmentCanvas);
    t.Field("endPanel", &Assignment::endPanel);
    t.Field("assignmentText", &Assignment::assignmentText);
    t.Field("assignmentString", &Assignment::assignmentString);
    t.Method<&Assignment::StartAssignment>("StartAssignment");
    t.Method<&Assignment::TextFilling>("TextFilling");
    t.Method<&Assignment::StartFillText>("StartFillText");
}

}  // namespace game
