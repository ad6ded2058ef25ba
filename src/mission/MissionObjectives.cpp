/*
 * Converts the per-mode level manifests into parallel text lists and answers lookups by mode.
 * FromManifests builds a new object, picks the four lists for a mode through a small table of
 * pointers, and appends one entry per level to each. LevelStatements then returns one of those
 * lists by reference, without copying it.
 */
#include "mission/MissionObjectives.h"

#include "mission/LevelManifest.h"
#include "reflect/Reflection.h"

namespace game {

// The returned reference points into this object, so it must not be kept longer than the object
// lives. The list may be empty, so callers need to check its size before indexing.
const std::vector<std::string>& MissionObjectives::LevelStatements(int mode) const {
    switch (mode) {
        case 1:
            return mode1_LevelStatements;
        case 2:
            return mode2_LevelStatements;
        case 3:
            return mode3_LevelStatements;
        default:
            return mode0_LevelStatements;
    }
}

std::shared_ptr<MissionObjectives> MissionObjectives::FromManifests(
    const std::vector<const LevelManifest*>& modes) {
    auto texts = std::make_shared<MissionObjectives>();
    using Texts = std::vector<std::string>;
    using Pictures = std::vector<platform::AssetPath>;
    struct Mode {
        Texts *names, *statements, *instructions;
        Pictures* renders;
    };
    MissionObjectives& t = *texts;
    // A row's position is its mode number. The pointers refer to members of the object that texts
    // holds, so they stay valid throughout the loop.
    const Mode fields[] = {
        {&t.mode0_LevelNames, &t.mode0_LevelStatements, &t.mode0_Instructions, &t.mode0_LevelRenders},
        {&t.mode1_LevelNames, &t.mode1_LevelStatements, &t.mode1_Instructions, &t.mode1_LevelRenders},
        {&t.mode2_LevelNames, &t.mode2_LevelStatements, &t.mode2_Instructions, &t.mode2_LevelRenders},
        {&t.mode3_LevelNames, &t.mode3_LevelStatements, &t.mode3_Instructions, &t.mode3_LevelRenders}};
    // Both bounds matter: fewer manifests than rows leave the remaining modes empty, and a fifth
    // manifest is ignored rather than read past the table.
    for (std::size_t mode = 0; mode < modes.size() && mode < std::size(fields); ++mode) {
        // A null manifest still uses up its mode number. Given {A, null, B}, B fills mode 2 and
        // mode 1 stays empty.
        if (!modes[mode]) continue;
        for (const LevelEntry& level : modes[mode]->levels) {
            // All four lists grow together, even when a text is empty, so index i means the same
            // level in each. Skipping a push would shift every later level in that list.
            fields[mode].names->push_back(level.name);
            fields[mode].statements->push_back(level.statement);
            fields[mode].instructions->push_back(level.instruction);
            fields[mode].renders->push_back(level.render);
        }
    }
    return texts;
}

void MissionObjectives::Describe(platform::TypeBuilder<MissionObjectives>& t) {
    t.Field("mode0_LevelNames", &MissionObjectives::mode0_LevelNames);
    t.Field("mode0_LevelStatements", &MissionObjectives::mode0_LevelStatements);
    t.Field("mode0_Instructions", &MissionObjectives::mode0_Instructions);
    t.Field("mode0_LevelRenders", &MissionObjectives::mode0_LevelRenders);
    t.Field("mode1_LevelNames", &MissionObjectives::mode1_LevelNames);
    t.Field("mode1_LevelStatements", &MissionObjectives::mode1_LevelStatements);
    t.Field("mode1_Instructions", &MissionObjectives::mode1_Instructions);
    t.Field("mode1_LevelRenders", &MissionObjectives::mode1_LevelRenders);
    t.Field("mode2_LevelNames", &MissionObjectives::mode2_LevelNames);
    t.Field("mode2_LevelStatements", &MissionObjectives::mode2_LevelStatements);
    t.Field("mode2_Instructions", &MissionObjectives::mode2_Instructions);
    t.Field("mode2_LevelRenders", &MissionObjectives::mode2_LevelRenders);
    t.Field("mode3_LevelNames", &MissionObjectives::mode3_LevelNames);
    t.Field("mode3_LevelStatements", &MissionObjectives::mode3_LevelStatements);
    t.Field("mode3_Instructions", &MissionObjectives::mode3_Instructions);
    t.Field("mode3_LevelRenders", &MissionObjectives::mode3_LevelRenders);
}

}  // namespace game
