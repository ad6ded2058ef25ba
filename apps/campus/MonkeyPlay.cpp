#include "MonkeyPlay.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <random>
#include <vector>

#include "AdOptions.h"
#include "Bot.h"
#include "FightClubWatcher.h"
#include "HudWatcher.h"
#include "MonkeyChecks.h"
#include "MonkeyScreens.h"
#include "PlaySession.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "device/DeviceInfo.h"
#include "game/Game.h"
#include "mission/SceneNames.h"
#include "progress/PrefsHandler.h"
#include "scene/Scenes.h"
#include "store/SettingsStore.h"

namespace campus {
namespace {

constexpr std::size_t kTailLines = 40;
// How long a play goes on after its first end: long enough for a second end to show (a result
// pop-up's 2 s, a conversation and a ceremony after a fail) while the walk goes on.
constexpr double kAfterEndSeconds = 60;
constexpr double kSettleSeconds = 3;  // after the end, with the walk over or lost
constexpr double kAfterLostSeconds = 5;
constexpr int kOverlooks = 6;

// A finger would reach what the step works: the button it clicks, the field it types into, the
// control it presses. Steps that steer, wait or look are always the player's to do.
bool StepReachable(platform::Engine& engine, const WalkStep& step) {
    using Kind = WalkStep::Kind;
    if (step.kind != Kind::Click && step.kind != Kind::Type && step.kind != Kind::Press) return true;
    platform::SceneObject* o = engine.Find(step.target);
    if (!o || !o->ActiveInHierarchy()) return true;  // the bot waits for it as it does
    if (step.kind == Kind::Click) return MonkeyScreens::Reachable(engine, *o);
    return MonkeyScreens::Answers(engine, *o);
}

}  // namespace

MonkeyPlayResult PlayMonkey(const MonkeyPlayConfig& config) {
    const auto wallStart = std::chrono::steady_clock::now();
    const MonkeyLevel& level = *config.level;
    MonkeyPlayResult result;
    // Paths that complete the level go through more of it than those that fail it, so they are
    // played three times as often.
    std::mt19937_64 pick(config.seed);
    std::vector<double> weights;
    weights.reserve(level.walk.paths.size());
    for (const WalkPath& p : level.walk.paths) weights.push_back(p.expect == "complete" ? 3 : 1);
    const WalkPath& path = level.walk.paths[static_cast<std::size_t>(
        std::discrete_distribution<int>(weights.begin(), weights.end())(pick))];
    result.path = path.name;

    TempFolder data("campus-monkey");
    game::Game game(game::GameOptions{config.contentDir, data.path(), config.seed});
    platform::Engine& engine = game.engine();
    ApplyAdOutcome(engine, platform::AdOutcome::Earned);
    engine.device().SetPersistentDataPath(data.path());

    std::deque<std::string> tail;
    const auto print = [&](const std::string& line) {
        tail.push_back(Stamped(engine.clock().time, line));
        if (config.verbose) std::printf("    %s\n", tail.back().c_str());
        if (config.keepLines) result.lines.push_back(tail.back());
        if (tail.size() > kTailLines) tail.pop_front();
    };
    MonkeyChecks checks(level.fightClub);
    Bot bot(path, print, config.seed);
    const RunLogSink sink(print, [&](std::string_view line) {
        bot.OnLog(line);
        checks.OnLog(line);
    });
    game::PrefsHandler::CurrentMode(level.mode);
    game::PrefsHandler::CurrentLevel(level.level);
    for (const auto& [key, value] : path.given) engine.Settings().SetInt(key, value);
    game.LoadScene(level.fightClub ? game::kFightClubScene : "gameplay");
    const int scene = engine.scenes().ActiveIndex();

    HudWatcher watcher(print);
    FightClubWatcher fightWatcher(print);
    MonkeyActions actions(config.seed, print);
    MonkeyScreens screens;
    double endedAt = -1, lostAt = -1;
    int overlooked = 0;
    std::string armedBy;  // the fork's change has come: what it was, until its bar runs out
    for (;;) {
        const WalkStep* step = bot.Done() ? nullptr : &path.steps[bot.stepIndex()];
        const bool botPlays = !config.actions || actions.BeforeFrame(engine, bot, step);
        if (botPlays && !bot.Failed() && (!step || StepReachable(engine, *step))) bot.BeforeFrame(engine);
        engine.Tick(config.frameSeconds);
        ++result.frame;
        watcher.Poll(engine);
        fightWatcher.Poll(engine);
        result.timer = result.timer || MonkeyActions::Running(engine, MonkeyActions::RunOut::Clock);
        result.hunger = result.hunger || MonkeyActions::Running(engine, MonkeyActions::RunOut::Hunger);
        const bool changed = screens.Changed(engine);
        if (changed) {
            ++result.screenChanges;
            if (config.fork && config.fork->change == result.screenChanges) armedBy = screens.lastChange();
        }
        // The fork's bar runs out at its change, or as soon after it as the bar runs (a change in
        // the intro or the pause).
        if (!armedBy.empty() && MonkeyActions::Exhaust(engine, config.fork->what)) {
            print(std::string("Monkey: the ") +
                  (config.fork->what == MonkeyActions::RunOut::Clock ? "clock" : "hunger") +
                  " runs out at screen change " + std::to_string(config.fork->change) + " (" + armedBy + ")");
            armedBy.clear();
        }
        const MonkeyChecks::Seen seen{watcher.FailShown() || fightWatcher.FailShown(),
                                      watcher.CompletionShown() || fightWatcher.CompletionShown()};
        result.broken = checks.AfterFrame(engine, seen, changed, screens.shown());
        if (!result.broken.empty()) break;
        const double now = engine.clock().realTime;
        if (engine.scenes().ActiveIndex() != scene || engine.QuitRequested() ||
            MonkeyScreens::Leaving(engine)) {
            result.end = "left";
            break;
        }
        if (checks.ended() && endedAt < 0) endedAt = now;
        // A look the monkey's doings made the walk miss is let go a few times; then the walk is lost.
        if (bot.Failed() && overlooked < kOverlooks && bot.OverlookFailedLook()) {
            ++overlooked;
            print("Monkey: the walk goes on past that look");
        }
        if (bot.Failed() && lostAt < 0) lostAt = now;
        if (endedAt >= 0) {
            const bool walkOver = bot.Done() || bot.Failed();
            if (now - endedAt >= kAfterEndSeconds || (walkOver && now - endedAt >= kSettleSeconds)) {
                result.end = checks.failed() ? "fail" : "complete";
                break;
            }
        } else if (lostAt >= 0 && now - lostAt >= kAfterLostSeconds) {
            result.end = "lost";
            break;
        }
        if (engine.clock().time >= config.maxSeconds) {
            result.end = "timeout";
            break;
        }
    }
    if (result.broken.empty()) {
        // The store and the analytics file are written as the game goes; the file is read as is.
        result.broken = MonkeyChecks::CheckAnalyticsFile(data.path() / game::kAnalyticsFile);
    }
    if (!result.broken.empty()) result.tail.assign(tail.begin(), tail.end());
    if (bot.Failed()) result.tail.push_back("bot: " + bot.failure());
    result.doings = actions.done();
    result.gameSeconds = engine.clock().time;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

}  // namespace campus
