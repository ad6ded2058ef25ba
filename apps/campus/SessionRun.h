#pragma once
#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "Bot.h"
#include "FightClubWatcher.h"
#include "HudWatcher.h"
#include "MenuPilot.h"
#include "PlaySession.h"
#include "Shots.h"
#include "StateHash.h"
#include "game/Game.h"

namespace campus {

// One run of PlaySession, a frame at a time, so a caller can drive several runs side by side
// (each in its own engine): Step plays one frame, and once it answers false Finish gives the result.
class SessionRun {
  public:
    SessionRun(const SessionConfig& config, std::ostream& out);
    ~SessionRun();
    SessionRun(const SessionRun&) = delete;
    SessionRun& operator=(const SessionRun&) = delete;

    // One frame with the bot's inputs before it and the watchers after; false once the run is over.
    bool Step();
    // The result (call once Step has answered false).
    SessionResult Finish();

  private:
    bool Start();
    void Print(const std::string& line);
    bool SeenAtStart(const std::string& key) const;
    std::string Caption(std::size_t done) const;
    void BeforeFrame();
    void AfterFrame();
    bool Ended();
    void Fail(SessionResult::End end, std::string message);

    const SessionConfig& config_;
    std::ostream& out_;
    const std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
    SessionResult result_;
    bool over_ = false;
    std::optional<game::Game> game_;
    StateHash hash_;
    // The walks the bot takes, as the store at the start of the run has them (declared before the
    // bot, which holds the one it plays).
    std::optional<WalkPath> walk_, levelWalk_;
    std::optional<Bot> bot_;
    std::optional<RunLogSink> sink_;
    std::map<std::string, bool> seenAtStart_;
    std::optional<MenuPilot> pilot_;
    bool levelBotChosen_ = true;
    std::optional<Shots> shots_;
    std::size_t shotStep_ = 0;
    std::optional<HudWatcher> watcher_;
    std::optional<FightClubWatcher> fightWatcher_;
    std::optional<SessionResult::End> firstEnd_;
    double endedAt_ = 0;
    int gameplayIndex_ = -1;
};

}  // namespace campus
