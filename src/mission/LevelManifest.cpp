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

void LevelManifest::Describe(platform::TypeBuilder<LevelManifest>& t) {
    t.Field("levels", &LevelManifest::levels);
}

}  // namespace game
