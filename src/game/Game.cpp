#include "game/Game.h"

#include "analytics/Analytics.h"
#include "core/Random.h"
#include "game/ComponentTypes.h"
#include "scene/Scenes.h"
#include "store/SettingsStore.h"

namespace game {

Game::Game(const GameOptions& options) {
    RegisterComponentTypes();
    platform::Random::Seed(options.seed);
    engine_ = std::make_unique<platform::Engine>();
    if (!options.dataDir.empty()) {
        engine_->SetSettings(platform::SettingsStore::OpenFile(options.dataDir / "settings.db"));
        platform::Analytics::SetOutputFile(options.dataDir / "analytics.jsonl");
    }
    platform::Scenes::SetContentRoot(options.contentDir);
    platform::Scenes::LoadBuildList();
}

Game::~Game() {
    engine_.reset();  // the store checkpoints as it closes
    platform::Analytics::SetOutputFile({});
}

void Game::LoadScene(int buildIndex) {
    platform::Scenes::LoadNow(buildIndex);
}

}  // namespace game
