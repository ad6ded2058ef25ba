/*
 * Brings the engine up in a fixed order: component types, the player's files, the content with its
 * scene list, and last the language, which depends on what the settings hold.
 */
#include "game/Game.h"

#include "analytics/Analytics.h"
#include "game/ComponentTypes.h"
#include "game/LanguageChoice.h"
#include "scene/AssetCache.h"
#include "scene/Scenes.h"
#include "store/SettingsStore.h"

namespace game {

Game::Game(const GameOptions& options) : engine_(std::make_unique<platform::Engine>()) {
    RegisterComponentTypes();
    engine_->random().Seed(options.seed);
    if (!options.dataDir.empty()) {
        engine_->SetSettings(platform::SettingsStore::OpenFile(options.dataDir / kSettingsFile));
        engine_->analytics().SetOutputFile(options.dataDir / kAnalyticsFile);
    }
    engine_->SetContentRoot(options.contentDir.string());
    engine_->assets().ShareParsedFiles(options.parsedFiles);
    engine_->scenes().LoadBuildList();
    // Must follow SetSettings, because Apply first looks for a language stored there.
    LanguageChoice::Apply(*engine_, options.systemLocale);
}

Game::~Game() {
    engine_.reset();  // the store checkpoints as it closes
}

void Game::LoadScene(std::string_view name) {
    engine_->scenes().LoadNow(name);
}

}  // namespace game
