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

// The levels of one school-year mode in level order: entry i is level index i. Adding a level is
// adding an entry (and its files); the level controller builds the mode's level objects and the
// level texts from it.
struct LevelManifest {
    std::vector<LevelEntry> levels;

    static void Describe(platform::TypeBuilder<LevelManifest>& t);
};

}  // namespace game
