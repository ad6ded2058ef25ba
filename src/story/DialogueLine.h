#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/Routine.h"
#include "progress/ReadingOptions.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

namespace game {

class GamePlayManager;

struct DialogueEntity;

// Seconds from a skippable scene's or conversation's start to its skip button showing.
inline constexpr double kSkipOfferDelay = 2.0;

// What both conversation players do with one line: show its speaker and type it.
class DialogueLine {
  public:
    // Hides every portrait, shows the speaker's with its picture and empties the speaker's text
    // box; returns that box (nullptr when the speaker has none or the index names nobody).
    static platform::Text* ShowSpeaker(const std::vector<DialogueEntity>& participants, int speaker);
    // Hides every portrait, so the next line of any conversation starts from an empty box.
    static void HideSpeakers(const std::vector<DialogueEntity>& participants);
    // Types `line` (a key of the string tables, or words) into `box` at `charactersPerSecond`: the
    // k-th character shows k / speed seconds after the start, on a schedule that does not drift
    // with the frame time; ReadingOptions::kPerFrame types one character each frame, kInstant all at
    // once. Never through the middle of a character.
    static platform::Routine Type(platform::Text* box, std::string line,
                                  int charactersPerSecond = ReadingOptions::kPerFrame);
    // The characters of a line, as the typing counts them.
    static std::size_t CharacterCount(const std::string& line);
    // Throws std::runtime_error when a speaker entry names no participant or the speakers and the
    // lines are not of one length. `linesField` names the line array in the message.
    static void CheckSpeakers(const std::vector<int>& sequence, std::size_t participants, std::size_t lines,
                              const char* linesField);
    // The dialogue screen, skip button and walking controls of the HUD of the level controller
    // `level` (nullptr without one or without a HUD).
    static platform::SceneObject* DialoguesScreen(const GamePlayManager* level);
    static platform::SceneObject* SkipButton(const GamePlayManager* level);
    static platform::SceneObject* HumanControlsScreen(const GamePlayManager* level);
};

}  // namespace game
