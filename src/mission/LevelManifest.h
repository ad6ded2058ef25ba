#pragma once
#include <string>
#include <vector>

#include "reflect/Reflection.h"

namespace game {

// One level of a mode as its manifest lists it: the level's scene file (none while the level is not
// built yet; its texts already show in the menus), the texts that introduce it and the bot's
// walkthrough of it.
struct LevelEntry {
    platform::AssetPath file;
    std::string name;
    std::string statement;
    std::string instruction;
    platform::AssetPath render;
    platform::AssetPath walkthrough;

    static void Describe(platform::TypeBuilder<LevelEntry>& t);
};

// How hard one school year plays, applied to each of its levels as the level controller builds
// them, so a designer tunes a whole year in one place. 1 leaves a level as its file has it.
struct Difficulty {
    float timeFactor = 1;         // × the clock of a level with a timer (below 1: less time)
    float hungerDrainFactor = 1;  // × the hunger bar's drain of a level with hunger
    float waterDrainFactor = 1;   // × the water-gun bar's drain of a water-gun play

    static void Describe(platform::TypeBuilder<Difficulty>& t);
};

// The levels of one school-year mode in level order: entry i is level index i. Adding a level is
// adding an entry (and its files); the level controller builds the mode's level objects and the
// level texts from it.
struct LevelManifest {
    Difficulty difficulty;
    std::vector<LevelEntry> levels;

    static void Describe(platform::TypeBuilder<LevelManifest>& t);
};

}  // namespace game
