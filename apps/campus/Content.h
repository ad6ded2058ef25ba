#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "mission/LevelManifest.h"

namespace campus {

// The levels the content has, mode by mode, as the level manifests named by the gameplay scene's
// level controller list them. Counts and ranges come from here, never from numbers in code.
struct LevelTable {
    std::vector<std::string> manifests;  // one per mode, in mode order
    std::vector<std::vector<game::LevelEntry>> modes;

    int ModeCount() const { return static_cast<int>(modes.size()); }
    int LevelCount(int mode) const;
    // Null outside the table.
    const game::LevelEntry* At(int mode, int level) const;
    // "levels/freshman.json: /levels/2", for messages.
    std::string Where(int mode, int level) const;

    // The Fight Club: its variants in order (entry i is variant i), played as the mode after the
    // school years with the variant stored as the level.
    std::vector<game::LevelEntry> fightClub;
    int FightClubMode() const { return ModeCount(); }
    bool IsFightClub(int mode) const { return mode == FightClubMode() && !fightClub.empty(); }
    // The modes `play` takes: the school years, then the Fight Club when the content has one.
    int PlayableModes() const { return ModeCount() + (fightClub.empty() ? 0 : 1); }
};

// The Fight Club's manifest: its variants' texts and walkthroughs.
constexpr const char* kFightClubManifest = "levels/fight_club.json";

// Throws std::runtime_error naming the file when the gameplay scene or a manifest is bad.
LevelTable ReadLevelTable(const std::filesystem::path& contentDir);

// The walkthrough file of a level, checked against the table: throws std::runtime_error naming
// the file when the level has none, or when the walkthrough is there but the level is not built.
std::filesystem::path WalkthroughFile(const std::filesystem::path& contentDir, const LevelTable& table,
                                      int mode, int level);

// What `campus check` finds: every scene of the build list, every level of every manifest and
// every walkthrough loaded, each reference and binding resolved, each object a walkthrough step
// names looked up, and each picture, model and sound file a content file names found, without
// playing. Unfinished content is a fault too: a level entry without its file or walkthrough, a
// level file with no scripted step, and a text a player reads (see CheckShownTexts) left empty or
// holding a placeholder.
struct CheckReport {
    int scenes = 0, levels = 0, walkthroughs = 0;
    std::vector<std::string> faults;  // each names its file and the place in it
};
CheckReport CheckContent(const std::filesystem::path& contentDir);

}  // namespace campus
