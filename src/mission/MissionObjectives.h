#pragma once
#include <memory>
#include <string>
#include <vector>

#include "reflect/Authored.h"

namespace game {

struct LevelManifest;

// The level texts of the school-year modes, one entry per level index. A data asset shared by all
// levels; only the statements are read by the game, the rest is menu artwork.
struct MissionObjectives {
    std::vector<std::string> mode0_LevelNames;
    std::vector<std::string> mode0_LevelStatements;
    std::vector<std::string> mode0_Instructions;
    std::vector<platform::AssetPath> mode0_LevelRenders;
    std::vector<std::string> mode1_LevelNames;
    std::vector<std::string> mode1_LevelStatements;
    std::vector<std::string> mode1_Instructions;
    std::vector<platform::AssetPath> mode1_LevelRenders;
    std::vector<std::string> mode2_LevelNames;
    std::vector<std::string> mode2_LevelStatements;
    std::vector<std::string> mode2_Instructions;
    std::vector<platform::AssetPath> mode2_LevelRenders;
    std::vector<std::string> mode3_LevelNames;
    std::vector<std::string> mode3_LevelStatements;
    std::vector<std::string> mode3_Instructions;
    std::vector<platform::AssetPath> mode3_LevelRenders;

    // The statements of a mode; mode 0's for any mode outside 0..3.
    const std::vector<std::string>& LevelStatements(int mode) const;

    // The texts of the modes' manifests, in mode order (modes past the fourth have no texts here).
    static std::shared_ptr<MissionObjectives> FromManifests(const std::vector<const LevelManifest*>& modes);

    static void Describe(platform::TypeBuilder<MissionObjectives>& t);
};

}  // namespace game
