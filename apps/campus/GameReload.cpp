/*
 * Keeps at most one game alive: StartAt, Reload and the destructor all go through End, which
 * checkpoints and destroys the old game.
 */
#include "GameReload.h"

#include <exception>

#include "scene/Scenes.h"
#include "store/SettingsStore.h"

namespace campus {

GameReload::~GameReload() {
    End();
}

void GameReload::End() {
    if (!game_) return;
    // Read before the game goes; an empty name keeps the scene last asked for.
    const std::string playing = game_->engine().scenes().ActiveName();
    if (!playing.empty()) scene_ = playing;
    game_->engine().Settings().Checkpoint();
    game_.reset();
}

bool GameReload::StartAt(const std::string& scene) {
    End();
    scene_ = scene;
    try {
        game_ = start_(scene);
        error_.clear();
        storeFault_ = false;
        return true;
    } catch (const platform::SettingsStoreError& e) {
        game_.reset();
        error_ = e.what();
        storeFault_ = true;
        return false;
    } catch (const std::exception& e) {
        storeFault_ = false;
        game_.reset();
        error_ = e.what();
        return false;
    }
}

bool GameReload::Reload() {
    // Ended first so that scene_ names the scene being played when it is passed on; StartAt's own
    // End then finds no game.
    End();
    return StartAt(scene_);
}

}  // namespace campus
