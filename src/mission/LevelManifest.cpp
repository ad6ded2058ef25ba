#include "mission/LevelManifest.h"

namespace game {

void LevelEntry::Describe(platform::TypeBuilder<LevelEntry>& t) {
    t.Field("file", &LevelEntry::file);
    t.Field("name", &LevelEntry::name);
    t.Field("statement", &LevelEntry::statement);
    t.Field("instruction", &LevelEntry::instruction);
    t.Field("render", &LevelEntry::render);
    t.Field("walkthrough", &LevelEntry::walkthrough);
}

void Difficulty::Describe(platform::TypeBuilder<Difficulty>& t) {
    // A factor of 0 would give a level no time or a bar that never drains: refused at load.
    t.Field("timeFactor", &Difficulty::timeFactor, platform::FieldBound::Positive);
    t.Field("hungerDrainFactor", &Difficulty::hungerDrainFactor, platform::FieldBound::Positive);
    t.Field("waterDrainFactor", &Difficulty::waterDrainFactor, platform::FieldBound::Positive);
}

void LevelManifest::Describe(platform::TypeBuilder<LevelManifest>& t) {
    t.Field("difficulty", &LevelManifest::difficulty);
    t.Field("levels", &LevelManifest::levels);
}

}  // namespace game
