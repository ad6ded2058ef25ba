#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Engine.h"
#include "scene/ParsedFiles.h"

namespace game {

// The player's data folder holds these two files.
inline constexpr const char* kSettingsFile = "settings.db";
inline constexpr const char* kAnalyticsFile = "analytics.jsonl";

// The game's start-up: the component types, the content folder and its build list, the player's
// settings store and analytics file, and the engine that runs it all.
struct GameOptions {
    std::filesystem::path contentDir;
    // The player's data folder; empty keeps everything in memory (tests).
    std::filesystem::path dataDir;
    std::uint64_t seed = 1;
    // Parsed content files shared with earlier runs of the same content; none: the engine's own.
    std::shared_ptr<platform::ParsedFiles> parsedFiles = nullptr;
    // The system's locale ("en_US.UTF-8"): a first launch speaks its language when the content has
    // it. Empty (tests, the headless tools): the player's choice or the content's first language.
    std::string systemLocale = {};
};

class Game {
  public:
    // Throws std::runtime_error (bad content folder, unusable store) with a clear message.
    explicit Game(const GameOptions& options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    platform::Engine& engine() { return *engine_; }
    // Builds the scene of that name ("gameplay") now; throws the loader's error on bad content.
    void LoadScene(std::string_view name);

  private:
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace game
