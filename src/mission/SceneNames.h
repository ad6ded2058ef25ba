#pragma once

namespace game {

// The game's scenes by name: the build list (content/build.json) gives their build indices.
inline constexpr const char* kSplashScene = "splash";
inline constexpr const char* kMenuScene = "menu";
inline constexpr const char* kGameplayScene = "gameplay";
inline constexpr const char* kFightClubScene = "fightclub";

}  // namespace game
