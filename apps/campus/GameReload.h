#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/Game.h"

namespace campus {

// The window's running game and its reloads, kept apart from the window so they play headless.
// A reload ends the running game before it starts the next: a game's components stop their
// routines and clear their slots on the engine that is current while they go, so two games are
// never alive at once. A start that fails leaves no game and keeps its error until a later start
// succeeds; the scene being played is remembered across it.
class GameReload {
  public:
    // Makes a game playing the scene of that name; throws std::exception on bad content.
    using Start = std::function<std::unique_ptr<game::Game>(const std::string& scene)>;
    explicit GameReload(Start start) : start_(std::move(start)) {}
    ~GameReload();
    GameReload(const GameReload&) = delete;
    GameReload& operator=(const GameReload&) = delete;

    // Ends the running game (its store checkpointed and closed), then starts one at `scene`.
    bool StartAt(const std::string& scene);
    // Starts the scene being played again (the one a failed start was for, when no game runs).
    bool Reload();
    // Ends the running game, its store checkpointed and closed.
    void End();

    game::Game* game() { return game_.get(); }
    // The last start's fault; empty after a start that succeeded.
    const std::string& error() const { return error_; }
    // The last start's fault was the saved progress (full disk, permissions, a folder in use), not the
    // content.
    bool storeFault() const { return storeFault_; }
    const std::string& scene() const { return scene_; }

  private:
    Start start_;
    std::unique_ptr<game::Game> game_;
    std::string scene_;
    std::string error_;
    bool storeFault_ = false;
};

}  // namespace campus
