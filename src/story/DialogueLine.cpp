/*
 * Holds the steps that both conversation players share for a single line, as static functions
 * without state. A player calls ShowSpeaker first, which empties the speaker's text box and
 * returns it, and then passes that box to Type, which appends to whatever the box holds. The
 * screen lookups go through the HUD and give nullptr when there is none, so callers test the
 * result.
 */
#include "story/DialogueLine.h"

#include <stdexcept>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Utf8.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelHud.h"
#include "story/DialoguesSystem.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace game {
namespace {

// A wait this short ends in the next frame that moves game time on, so typing goes one character
// per frame and stops while the game is paused.
constexpr double kOneFrame = 1e-6;

const LevelHud* Hud(const GamePlayManager* level) {
    return level ? level->_UIManager : nullptr;
}

}  // namespace

void DialogueLine::HideSpeakers(const std::vector<DialogueEntity>& participants) {
    for (const DialogueEntity& p : participants) {
        if (p.characterImage) p.characterImage->Owner().SetActive(false);
    }
}

platform::Text* DialogueLine::ShowSpeaker(const std::vector<DialogueEntity>& participants, int speaker) {
    HideSpeakers(participants);
    // Players pass -1 when the sequence has no entry for the line. The portraits then stay hidden,
    // and Type, given nullptr, ends without typing.
    if (speaker < 0 || static_cast<std::size_t>(speaker) >= participants.size()) return nullptr;
    const DialogueEntity& who = participants[static_cast<std::size_t>(speaker)];
    if (who.characterImage) {
        who.characterImage->sprite = who.characterSprite;
        who.characterImage->Owner().SetActive(true);
    }
    if (who.dialogueText) who.dialogueText->text.clear();
    return who.dialogueText;
}

// The line is taken by value because the routine lives on across its waits, when a caller's string
// could have changed or gone. The copy is also overwritten with the resolved text.
platform::Routine DialogueLine::Type(platform::Text* box, std::string line, int charactersPerSecond) {
    if (box) line = box->Resolve(line);
    if (!box) co_return;
    if (charactersPerSecond == ReadingOptions::kInstant) {
        box->text.append(line);
        co_return;
    }
    box->text.reserve(box->text.size() + line.size());
    if (charactersPerSecond < 0) {
        for (std::size_t i = 0; i < line.size();) {
            // A character can take several bytes. For "é", two bytes in UTF-8, i moves from 0 to 2
            // and both are appended together.
            const std::size_t end = platform::Utf8CharEnd(line, i);
            box->text.append(line, i, end - i);
            i = end;
            if (i < line.size()) co_await platform::Wait(kOneFrame);
        }
        co_return;
    }
    const double start = co_await platform::SequenceTime();
    const double perCharacter = 1.0 / charactersPerSecond;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < line.size();) {
        // The next character's moment, from the start: waits begun late do not add up.
        const double due = start + static_cast<double>(shown + 1) * perCharacter;
        const double now = co_await platform::SequenceTime();
        // The small tolerance keeps rounding from costing one more wait when the moment has in
        // effect come.
        if (now + 1e-9 < due) co_await platform::Wait(due - now);
        const std::size_t end = platform::Utf8CharEnd(line, i);
        box->text.append(line, i, end - i);
        i = end;
        ++shown;
    }
}

// Callers pass the resolved text; counting a string table key would measure the key instead of
// what the player reads.
std::size_t DialogueLine::CharacterCount(const std::string& line) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < line.size(); i = platform::Utf8CharEnd(line, i)) ++n;
    return n;
}

void DialogueLine::CheckSpeakers(const std::vector<int>& sequence, std::size_t participants,
                                 std::size_t lines, const char* linesField) {
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        // With two participants the valid entries are 0 and 1, so a 2 in third place is reported
        // as sequence/2.
        if (sequence[i] < 0 || static_cast<std::size_t>(sequence[i]) >= participants) {
            throw std::runtime_error("sequence/" + std::to_string(i) + " names participant " +
                                     std::to_string(sequence[i]) + ", but there are " +
                                     std::to_string(participants) + " participants");
        }
    }
    if (sequence.size() != lines) {
        throw std::runtime_error("sequence has " + std::to_string(sequence.size()) + " speakers for " +
                                 std::to_string(lines) + " lines in " + linesField);
    }
}

platform::SceneObject* DialogueLine::DialoguesScreen(const GamePlayManager* level) {
    const LevelHud* hud = Hud(level);
    return hud ? hud->PanelObject(LevelHud::Panel::Dialogues) : nullptr;
}

platform::SceneObject* DialogueLine::SkipButton(const GamePlayManager* level) {
    const LevelHud* hud = Hud(level);
    return hud ? hud->PanelObject(LevelHud::Panel::CutSceneSkip) : nullptr;
}

platform::SceneObject* DialogueLine::HumanControlsScreen(const GamePlayManager* level) {
    const LevelHud* hud = Hud(level);
    return hud ? hud->PanelObject(LevelHud::Panel::HumanControls) : nullptr;
}

}  // namespace game
