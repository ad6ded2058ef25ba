/*
 * Loads and saves the reading options, steps the typing speed round its list and works out how
 * long a finished line stays. The speed is checked against kSpeeds when loaded but saved as it
 * stands.
 */
#include "progress/ReadingOptions.h"

#include <algorithm>
#include <iterator>

#include "store/SettingsStore.h"

namespace game {

ReadingOptions ReadingOptions::Read(const platform::SettingsStore& store) {
    ReadingOptions o;
    const int speed = store.GetInt(kTextSpeedKey, kPerFrame);
    // A stored value off the round (an edited store) types as the game always did.
    o.textSpeed =
        std::find(std::begin(kSpeeds), std::end(kSpeeds), speed) != std::end(kSpeeds) ? speed : kPerFrame;
    o.autoAdvance = store.GetInt(kAutoAdvanceKey, 0) != 0;
    return o;
}

void ReadingOptions::Write(platform::SettingsStore& store) const {
    store.SetInt(kTextSpeedKey, textSpeed);
    store.SetInt(kAutoAdvanceKey, autoAdvance ? 1 : 0);
}

// The first test must come before std::next, which may not step past the end. So 20 gives 40,
// while kInstant, the last entry, and an unlisted 35 both give kPerFrame.
int ReadingOptions::NextTextSpeed(int speed) {
    const auto* at = std::find(std::begin(kSpeeds), std::end(kSpeeds), speed);
    if (at == std::end(kSpeeds) || std::next(at) == std::end(kSpeeds)) return kSpeeds[0];
    return *std::next(at);
}

// With auto-advance, 40 characters give 1.0 + 0.05 * 40 = 3 seconds; a clip of 4.2 seconds raises
// that to 4.2.
double ReadingOptions::HoldAfter(std::size_t characters, double authoredHold, double clipSeconds) const {
    if (!autoAdvance) return authoredHold;
    return std::max(kHoldBase + kHoldPerCharacter * static_cast<double>(characters), clipSeconds);
}

}  // namespace game
