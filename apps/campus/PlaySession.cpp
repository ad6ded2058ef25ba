#include "PlaySession.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "AdOptions.h"
#include "Bot.h"
#include "FightClubWatcher.h"
#include "HudWatcher.h"
#include "MenuPilot.h"
#include "Shots.h"
#include "StateHash.h"
#include "ads/RewardedVideoSimulator.h"
#include "core/Log.h"
#include "device/DeviceInfo.h"
#include "device/Toasts.h"
#include "game/Game.h"
#include "input/Input.h"
#include "mission/FPSCounter.h"
#include "mission/GamePlayManager.h"
#include "net/CurlHttpClient.h"
#include "progress/PrefsHandler.h"
#include "scene/Scenes.h"
#include "store/SettingsStore.h"

namespace campus {
namespace {

// How long a run goes on after its end screen, so the screen's first frame (the reward) happens.
constexpr double kAfterEndSeconds = 0.5;

}  // namespace

std::string Stamped(double gameTime, const std::string& line) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%8.2f] ", gameTime);
    return buf + line;
}

RunLogSink::RunLogSink(std::function<void(const std::string&)> hear,
                       std::function<void(std::string_view)> raw) {
    platform::Log::SetSink(
        [hear = std::move(hear), raw = std::move(raw)](platform::LogLevel level, std::string_view line) {
            hear((level == platform::LogLevel::Error ? "error: " : "") + std::string(line));
            raw(line);
        });
}

RunLogSink::~RunLogSink() {
    platform::Log::SetSink(nullptr);
}

std::string ToString(SessionResult::End end) {
    switch (end) {
        case SessionResult::End::Complete:
            return "complete";
        case SessionResult::End::Failed:
            return "fail";
        case SessionResult::End::Timeout:
            return "timeout";
        case SessionResult::End::StepFailed:
            return "step-failed";
        case SessionResult::End::BadContent:
            return "bad-content";
        case SessionResult::End::Unsaved:
            return "unsaved";
        case SessionResult::End::StoreUnusable:
            return "store-unusable";
    }
    return "?";
}

SessionResult PlaySession(const SessionConfig& config, std::ostream& out) {
    const auto wallStart = std::chrono::steady_clock::now();
    SessionResult result;

    std::optional<game::Game> gameHolder;
    try {
        gameHolder.emplace(
            game::GameOptions{config.contentDir, config.dataDir, config.seed, config.parsedFiles});
    } catch (const platform::SettingsStoreError& e) {
        result.end = SessionResult::End::StoreUnusable;
        result.message = e.what();
        return result;
    } catch (const std::exception& e) {
        result.end = SessionResult::End::BadContent;
        result.message = e.what();
        return result;
    }
    game::Game& game = *gameHolder;
    platform::Engine& engine = game.engine();
    ApplyAdOutcome(engine, config.adOutcome);
    // Downloaded caches (the promotion panels) live with the player's data.
    engine.device().SetPersistentDataPath(config.dataDir);
    if (config.online) engine.SetHttp(std::make_unique<platform::CurlHttpClient>());
    StateHash hash;
    const auto print = [&](const std::string& line) {
        const std::string stamped = Stamped(engine.clock().time, line);
        hash.AddSeen(stamped);
        out << stamped << "\n";
    };

    // The walks the bot takes, as the store at the start of the run has them (declared before the
    // bot, which holds the one it plays).
    std::optional<WalkPath> walk, levelWalk;
    std::optional<Bot> bot;
    const RunLogSink sink(print, [&](std::string_view line) {
        if (bot) bot->OnLog(line);
    });
    // Logged while the store opened, before anyone listened: said again now that the player hears.
    result.storeNotices = config.earlierStoreNotices;
    result.storeNotices.insert(result.storeNotices.end(), engine.Settings().OpenNotices().begin(),
                               engine.Settings().OpenNotices().end());
    for (const std::string& notice : result.storeNotices) print("error: " + notice);

    if (config.deviceMemoryMB) engine.device().SetSystemMemorySize(*config.deviceMemoryMB);
    if (config.deviceModel) engine.device().SetDeviceModel(*config.deviceModel);
    if (config.today) engine.dateClock().SetToday(*config.today);
    if (config.quality) game::PrefsHandler::QualityState = static_cast<game::GameQuality>(*config.quality);
    if (config.mode) game::PrefsHandler::CurrentMode(*config.mode);
    if (config.level) game::PrefsHandler::CurrentLevel(*config.level);
    // A path written for a player who came through the game starts from what that player has.
    if (config.path) {
        for (const auto& [key, value] : config.path->given) engine.Settings().SetInt(key, value);
    }
    // A screen shown once per installation that this store has seen is not waited for.
    std::map<std::string, bool> seenAtStart;
    for (const auto& entry : engine.Settings().Entries()) seenAtStart[entry.key] = entry.text != "0";
    const auto seen = [&seenAtStart](const std::string& key) {
        const auto it = seenAtStart.find(key);
        return it != seenAtStart.end() && it->second;
    };
    if (config.path) {
        walk = config.path->ForStore(seen);
        bot.emplace(*walk, print, config.seed);
    }
    std::optional<MenuPilot> pilot;
    if (config.fromSplash && config.autoplay && !config.path) pilot.emplace(print);
    bool levelBotChosen = !pilot;
    try {
        game.LoadScene(config.fromSplash ? "splash" : config.scene);
    } catch (const std::exception& e) {
        result.end = SessionResult::End::BadContent;
        result.message = e.what();
        return result;
    }

    std::optional<Shots> shots;
    std::size_t shotStep = 0;
    if (config.shotsDir) {
        try {
            shots.emplace(*config.shotsDir, config.contentDir);
        } catch (const std::exception& e) {
            result.end = SessionResult::End::BadContent;
            result.message = e.what();
            return result;
        }
    }
    const auto caption = [&](std::size_t done) {
        if (!config.path || done == 0 || done > config.path->steps.size()) return std::string("start");
        const WalkStep& s = config.path->steps[done - 1];
        return "done: " + s.target + (s.text.empty() ? "" : " \"" + s.text + "\"");
    };

    HudWatcher watcher(print);
    FightClubWatcher fightWatcher(print);
    std::optional<SessionResult::End> firstEnd;
    double endedAt = 0;
    const int gameplayIndex = engine.scenes().IndexOf("gameplay");
    for (;;) {
        if (pilot) pilot->BeforeFrame(engine);
        if (!levelBotChosen && engine.scenes().ActiveIndex() == gameplayIndex) {
            // The pilot's level has loaded: its walkthrough takes over from here.
            levelBotChosen = true;
            const WalkPath* chosen = config.levelPath ? config.levelPath(game::PrefsHandler::CurrentMode(),
                                                                         game::PrefsHandler::CurrentLevel())
                                                      : nullptr;
            if (chosen) {
                levelWalk = chosen->ForStore(seen);
                bot.emplace(*levelWalk, print, config.seed);
            }
        }
        if (config.fps) {
            if (auto* gm = game::GamePlayManager::instance; gm && gm->_FPSCounter)
                gm->_FPSCounter->fixedFps = *config.fps;
        }
        if (bot) bot->BeforeFrame(engine);
        engine.Tick(config.frameSeconds);
        watcher.Poll();
        fightWatcher.Poll();
        if (shots && bot && bot->stepIndex() != shotStep) {
            shotStep = bot->stepIndex();
            shots->Take(engine, static_cast<int>(shotStep), caption(shotStep));
        }
        if (config.layout) {
            const std::vector<LayoutFault> faults = config.layout->Observe(engine);
            if (!faults.empty() && config.layoutFault) {
                const int step = bot ? static_cast<int>(bot->stepIndex()) : 0;
                const std::string picture =
                    shots ? shots->Take(engine, step, "layout: " + faults.front().Line()).string() : "";
                for (const LayoutFault& f : faults)
                    config.layoutFault(f, engine.scenes().ActiveName(), step, picture);
            }
        }
        if (config.clearance) {
            for (const ClearanceFault& f : config.clearance->Observe(engine))
                if (config.clearanceFault)
                    config.clearanceFault(f, engine.scenes().ActiveName(),
                                          bot ? static_cast<int>(bot->stepIndex()) : 0);
        }
        if (config.afterFrame) config.afterFrame();
        const double now = engine.clock().time;
        if (!engine.scenes().LastError().empty()) {
            result.end = SessionResult::End::BadContent;
            result.message = engine.scenes().LastError();
            break;
        }
        if (!firstEnd && (watcher.CompletionShown() || watcher.FailShown() ||
                          fightWatcher.CompletionShown() || fightWatcher.FailShown())) {
            firstEnd = watcher.FailShown() || fightWatcher.FailShown() ? SessionResult::End::Failed
                                                                       : SessionResult::End::Complete;
            endedAt = engine.clock().realTime;
        }
        if (engine.QuitRequested()) {
            // The exit confirmation: the store checkpoints as the game closes.
            result.end = bot && !bot->Done() ? SessionResult::End::StepFailed : SessionResult::End::Complete;
            if (result.end == SessionResult::End::StepFailed)
                result.message = "the game quit before the walk ended";
            print("The game quit");
            break;
        }
        if (config.fromSplash && config.path && bot && bot->Done() && !bot->Failed()) {
            // A menu walk ends with its last step.
            result.end = SessionResult::End::Complete;
            break;
        }
        if (bot && bot->Failed()) {
            result.end = SessionResult::End::StepFailed;
            result.message = bot->failure();
            break;
        }
        if (firstEnd && (!bot || bot->Done()) && engine.clock().realTime - endedAt >= kAfterEndSeconds) {
            result.end = *firstEnd;
            break;
        }
        if (now >= config.maxSeconds) {
            result.end = SessionResult::End::Timeout;
            result.message =
                "no end after " + std::to_string(static_cast<int>(config.maxSeconds)) + " s of game time";
            break;
        }
    }
    // A level that ended while its progress could not be saved did not end as the player saw it.
    const platform::SettingsStore& store = engine.Settings();
    // A walk that went wrong because a purchase could not be saved is that fault too.
    const bool played =
        result.end == SessionResult::End::Complete || result.end == SessionResult::End::Failed ||
        result.end == SessionResult::End::Timeout || result.end == SessionResult::End::StepFailed;
    if (played && store.FailedWrites() > 0) {
        result.message =
            std::to_string(store.FailedWrites()) + " write" + (store.FailedWrites() == 1 ? "" : "s") +
            " of progress could not be saved (the run ended " + ToString(result.end) +
            (result.message.empty() ? "" : ": " + result.message) + "); the last: " + store.LastWriteFault();
        result.end = SessionResult::End::Unsaved;
    }
    if (shots) {
        shots->Take(engine, static_cast<int>(shotStep), "end: " + ToString(result.end));
        shots->WriteIndex(config.path ? "Walkthrough " + config.path->name : "Play");
    }
    result.gameSeconds = engine.clock().time;
    result.stateHash = hash.Finish(engine);
    result.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

StoredPlace StoredModeAndLevel(const std::filesystem::path& dataDir) {
    const auto store = platform::SettingsStore::OpenFile(dataDir / game::kSettingsFile);
    return {store->GetInt(game::PrefsHandler::currentModeString, 0),
            store->GetInt(game::PrefsHandler::currentLevelString, 0), store->OpenNotices()};
}

}  // namespace campus
