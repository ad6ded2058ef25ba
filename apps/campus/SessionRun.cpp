/*
 * Plays one game session frame by frame and reports how it ended. The constructor opens the game,
 * and Start prepares the store, the bot and the first scene. Step then runs BeforeFrame, one
 * engine tick, AfterFrame and Ended, in that order, until over_ is set. Ended decides the outcome,
 * and Finish settles it, takes the last picture and computes the hash. Engine work runs under an
 * Engine::Scope, because calls such as PrefsHandler::CurrentMode take no engine and rely on the
 * acting one.
 */
#include "SessionRun.h"

#include <stdexcept>
#include <utility>

#include "AdOptions.h"
#include "core/Engine.h"
#include "device/DateClock.h"
#include "device/DeviceInfo.h"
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

// Both arguments are kept as references, so they must outlive the run. When opening the game
// throws, game_ stays empty and Fail sets over_, so Step returns before touching game_ and Finish
// hands back the recorded failure.
SessionRun::SessionRun(const SessionConfig& config, std::ostream& out) : config_(config), out_(out) {
    try {
        game::GameOptions options{config.contentDir, config.dataDir, config.seed, config.parsedFiles};
        options.systemLocale = config.systemLocale;
        game_.emplace(options);
    } catch (const platform::SettingsStoreError& e) {
        Fail(SessionResult::End::StoreUnusable, e.what());
        return;
    } catch (const std::exception& e) {
        Fail(SessionResult::End::BadContent, e.what());
        return;
    }
    const platform::Engine::Scope acting(game_->engine());
    over_ = !Start();
}

// Members go in reverse order of declaration: sink_ before the bot_ its callback reads, bot_
// before the walk it plays, and game_ after these.
SessionRun::~SessionRun() = default;

void SessionRun::Fail(SessionResult::End end, std::string message) {
    result_.end = end;
    result_.message = std::move(message);
    over_ = true;
}

// The hash takes in the same stamped text that is written out, so a change to the wording or time
// of a line changes stateHash too. Needs game_ for the clock.
void SessionRun::Print(const std::string& line) {
    const std::string stamped = Stamped(game_->engine().clock().time, line);
    hash_.AddSeen(stamped);
    out_ << stamped << "\n";
}

// A key the store did not hold at the start counts as not seen, the same as one stored as "0".
bool SessionRun::SeenAtStart(const std::string& key) const {
    const auto it = seenAtStart_.find(key);
    return it != seenAtStart_.end() && it->second;
}

// The step just finished sits one below the count: done = 1 describes steps[0]. Zero, a count past
// the end, or a run without a path gives "start".
std::string SessionRun::Caption(std::size_t done) const {
    if (!config_.path || done == 0 || done > config_.path->steps.size()) return "start";
    const WalkStep& s = config_.path->steps[done - 1];
    return "done: " + s.target + (s.text.empty() ? "" : " \"" + s.text + "\"");
}

bool SessionRun::Start() {
    platform::Engine& engine = game_->engine();
    ApplyAdOutcome(engine, config_.adOutcome);
    // Downloaded caches (the promotion panels) live with the player's data.
    engine.device().SetPersistentDataPath(config_.dataDir);
    if (config_.online) engine.SetHttp(std::make_unique<platform::CurlHttpClient>());
    const auto print = [this](const std::string& line) { Print(line); };
    sink_.emplace(
        print,
        [this](std::string_view line) {
            // bot_ is looked up for each line because it is still empty here; it is made further
            // down, or only once the pilot's level has loaded.
            if (bot_) bot_->OnLog(line);
        },
        &engine);
    // Logged while the store opened, before anyone listened: said again now that the player hears.
    result_.storeNotices = config_.earlierStoreNotices;
    result_.storeNotices.insert(result_.storeNotices.end(), engine.Settings().OpenNotices().begin(),
                                engine.Settings().OpenNotices().end());
    for (const std::string& notice : result_.storeNotices) Print("error: " + notice);

    // These overrides, like the path's given values below, must be in place before LoadScene, so
    // that the first scene already starts from them.
    if (config_.deviceMemoryMB) engine.device().SetSystemMemorySize(*config_.deviceMemoryMB);
    if (config_.deviceModel) engine.device().SetDeviceModel(*config_.deviceModel);
    if (config_.today) engine.dateClock().SetToday(*config_.today);
    if (config_.quality)
        game::PrefsHandler::QualityState(engine) = static_cast<game::GameQuality>(*config_.quality);
    if (config_.mode) game::PrefsHandler::CurrentMode(*config_.mode);
    if (config_.level) game::PrefsHandler::CurrentLevel(*config_.level);
    // A path written for a player who came through the game starts from what that player has.
    if (config_.path) {
        // Set ahead of the seenAtStart_ snapshot, so a given value other than 0 also counts as a
        // screen already seen.
        for (const auto& [key, value] : config_.path->given) engine.Settings().SetInt(key, value);
    }
    // A screen shown once per installation that this store has seen is not waited for.
    for (const auto& entry : engine.Settings().Entries()) seenAtStart_[entry.key] = entry.text != "0";
    if (config_.path) {
        // The fitted walk is stored in a member because the bot keeps hold of it for the whole
        // run.
        walk_ = config_.path->ForStore([this](const std::string& key) { return SeenAtStart(key); });
        bot_.emplace(*walk_, print, config_.seed);
    }
    if (config_.fromSplash && config_.autoplay && !config_.path) pilot_.emplace(print);
    // Without a pilot there is no later level to wait for, so BeforeFrame must not choose another
    // bot.
    levelBotChosen_ = !pilot_;
    try {
        game_->LoadScene(config_.fromSplash ? "splash" : config_.scene);
    } catch (const std::exception& e) {
        Fail(SessionResult::End::BadContent, e.what());
        return false;
    }
    if (config_.shotsDir) {
        try {
            shots_.emplace(*config_.shotsDir, config_.contentDir);
        } catch (const std::exception& e) {
            Fail(SessionResult::End::BadContent, e.what());
            return false;
        }
    }
    // Made last on purpose: Finish takes an empty watcher_ to mean that the run never started, so
    // the failure returns above must come before this line.
    watcher_.emplace(print);
    fightWatcher_.emplace(print);
    gameplayIndex_ = engine.scenes().IndexOf("gameplay");
    return true;
}

void SessionRun::BeforeFrame() {
    platform::Engine& engine = game_->engine();
    if (pilot_) pilot_->BeforeFrame(engine);
    // Happens once per run, on the first frame that finds the gameplay scene active. If levelPath
    // is unset or returns null, the run goes on without a bot.
    if (!levelBotChosen_ && engine.scenes().ActiveIndex() == gameplayIndex_) {
        // The pilot's level has loaded: its walkthrough takes over from here.
        levelBotChosen_ = true;
        const WalkPath* chosen = config_.levelPath ? config_.levelPath(game::PrefsHandler::CurrentMode(),
                                                                       game::PrefsHandler::CurrentLevel())
                                                   : nullptr;
        if (chosen) {
            levelWalk_ = chosen->ForStore([this](const std::string& key) { return SeenAtStart(key); });
            bot_.emplace(
                *levelWalk_, [this](const std::string& line) { Print(line); }, config_.seed);
        }
    }
    if (config_.fps) {
        // Looked up again each frame, since the manager or its counter may not exist in the
        // current scene.
        if (auto* gm = game::GamePlayManager::instance(engine); gm && gm->_FPSCounter)
            gm->_FPSCounter->fixedFps = *config_.fps;
    }
    if (bot_) bot_->BeforeFrame(engine);
}

void SessionRun::AfterFrame() {
    platform::Engine& engine = game_->engine();
    watcher_->Poll(engine);
    fightWatcher_->Poll(engine);
    // Takes one picture per change of step, not per step: if the index goes from 2 to 4 within one
    // frame, only step 4 is pictured.
    if (shots_ && bot_ && bot_->stepIndex() != shotStep_) {
        shotStep_ = bot_->stepIndex();
        shots_->Take(engine, static_cast<int>(shotStep_), Caption(shotStep_));
    }
    if (config_.layout) {
        const std::vector<LayoutFault> faults = config_.layout->Observe(engine);
        // The faults of one frame share a single picture, captioned with the first of them;
        // without shots the callback gets an empty path.
        if (!faults.empty() && config_.layoutFault) {
            const int step = bot_ ? static_cast<int>(bot_->stepIndex()) : 0;
            const std::string picture =
                shots_ ? shots_->Take(engine, step, "layout: " + faults.front().Line()).string() : "";
            for (const LayoutFault& f : faults)
                config_.layoutFault(f, engine.scenes().ActiveName(), step, picture);
        }
    }
    if (config_.afterFrame) config_.afterFrame();
}

// Whether the run is over after this frame; result_ then says how.
bool SessionRun::Ended() {
    // The order of the checks sets which outcome wins when several hold in one frame: a scene
    // error comes first and the timeout last.
    platform::Engine& engine = game_->engine();
    if (!engine.scenes().LastError().empty()) {
        Fail(SessionResult::End::BadContent, engine.scenes().LastError());
        return true;
    }
    // Only the first end screen counts, and failure wins if both kinds show in the same frame. The
    // run goes on from here so that the bot can finish its steps.
    if (!firstEnd_ && (watcher_->CompletionShown() || watcher_->FailShown() ||
                       fightWatcher_->CompletionShown() || fightWatcher_->FailShown())) {
        firstEnd_ = watcher_->FailShown() || fightWatcher_->FailShown() ? SessionResult::End::Failed
                                                                        : SessionResult::End::Complete;
        endedAt_ = engine.clock().realTime;
    }
    if (engine.QuitRequested()) {
        // The exit confirmation: the store checkpoints as the game closes.
        const bool walkLeft = bot_ && !bot_->Done();
        // Fail also records the Complete case here; it only stores the outcome and message and
        // sets over_.
        Fail(walkLeft ? SessionResult::End::StepFailed : SessionResult::End::Complete,
             walkLeft ? "the game quit before the walk ended" : "");
        Print("The game quit");
        return true;
    }
    // Applies to runs from the splash only. In a run started in another scene, a finished walk
    // still waits for an end screen, a quit or the timeout.
    if (config_.fromSplash && config_.path && bot_ && bot_->Done() && !bot_->Failed()) {
        // A menu walk ends with its last step.
        result_.end = SessionResult::End::Complete;
        return true;
    }
    if (bot_ && bot_->Failed()) {
        Fail(SessionResult::End::StepFailed, bot_->failure());
        return true;
    }
    // Measured on realTime, the clock endedAt_ was read from: a screen first noted at 12.0 ends
    // the run from 12.5 on, provided the bot is done.
    if (firstEnd_ && (!bot_ || bot_->Done()) && engine.clock().realTime - endedAt_ >= kAfterEndSeconds) {
        result_.end = *firstEnd_;
        return true;
    }
    // This limit counts game time, unlike the wait above. The cast drops the fraction in the
    // message, so 90.5 reads as 90 s.
    if (engine.clock().time >= config_.maxSeconds) {
        Fail(SessionResult::End::Timeout,
             "no end after " + std::to_string(static_cast<int>(config_.maxSeconds)) + " s of game time");
        return true;
    }
    return false;
}

bool SessionRun::Step() {
    if (over_) return false;
    platform::Engine& engine = game_->engine();
    // The bot's taps and the watchers' reads reach this run's engine, whichever was made last.
    const platform::Engine::Scope acting(engine);
    BeforeFrame();
    engine.Tick(config_.frameSeconds);
    AfterFrame();
    over_ = Ended();
    return !over_;
}

SessionResult SessionRun::Finish() {
    if (!game_) return result_;
    platform::Engine& engine = game_->engine();
    const platform::Engine::Scope acting(engine);
    // A failure inside Start leaves nothing to picture or hash, whereas a scene error in a later
    // frame still gets its end picture, time and hash.
    if (result_.end == SessionResult::End::BadContent && !watcher_) return result_;  // it never started
    // A level that ended while its progress could not be saved did not end as the player saw it.
    const platform::SettingsStore& store = engine.Settings();
    // A walk that went wrong because a purchase could not be saved is that fault too.
    const bool played =
        result_.end == SessionResult::End::Complete || result_.end == SessionResult::End::Failed ||
        result_.end == SessionResult::End::Timeout || result_.end == SessionResult::End::StepFailed;
    if (played && store.FailedWrites() > 0) {
        // The message is built before end is overwritten, because it quotes the outcome the run
        // had reached until now.
        result_.message = std::to_string(store.FailedWrites()) + " write" +
                          (store.FailedWrites() == 1 ? "" : "s") +
                          " of progress could not be saved (the run ended " + ToString(result_.end) +
                          (result_.message.empty() ? "" : ": " + result_.message) +
                          "); the last: " + store.LastWriteFault();
        result_.end = SessionResult::End::Unsaved;
    }
    // Comes after the Unsaved check so that the caption shows the final outcome. WriteIndex
    // follows Take, or the page would lack this last picture.
    if (shots_) {
        shots_->Take(engine, static_cast<int>(shotStep_), "end: " + ToString(result_.end));
        shots_->WriteIndex(config_.path ? "Walkthrough " + config_.path->name : "Play");
    }
    result_.gameSeconds = engine.clock().time;
    result_.stateHash = hash_.Finish(engine);
    // Counted from the construction of this object, so loading the game is included.
    result_.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart_).count();
    return result_;
}

}  // namespace campus
