#pragma once
#include <cstddef>

namespace platform {
class SettingsStore;
}

namespace game {

// How conversation lines are read: the typing speed and whether a line waits by its own length and
// voice rather than by its authored hold. Stored as the player sets them on the settings screen.
struct ReadingOptions {
    static constexpr const char* kLanguageKey = "Language";  // a string: "zh", "en"
    static constexpr const char* kTextSpeedKey = "TextSpeed";
    static constexpr const char* kAutoAdvanceKey = "AutoAdvance";

    static constexpr int kPerFrame = -1;  // a character each frame, as the game always typed
    static constexpr int kInstant = 0;    // the whole line at once
    // The speeds the settings screen steps through, in characters a second, then instant.
    static constexpr int kSpeeds[] = {kPerFrame, 20, 40, 80, kInstant};

    // Auto-advance's length rule: this long plus this long a character.
    static constexpr double kHoldBase = 1.0;
    static constexpr double kHoldPerCharacter = 0.05;

    int textSpeed = kPerFrame;  // characters a second, or kPerFrame, or kInstant
    bool autoAdvance = false;

    static ReadingOptions Read(const platform::SettingsStore& store);
    void Write(platform::SettingsStore& store) const;
    // The speed after `speed` on the settings screen's round (a speed off the round starts it again).
    static int NextTextSpeed(int speed);
    // The hold after a typed line of `characters`: the authored hold, or with auto-advance the
    // longer of the length rule and the voice clip.
    double HoldAfter(std::size_t characters, double authoredHold, double clipSeconds) const;
};

}  // namespace game
