/*
 * Plays the planned levels of the game in one session and compares what the screens show with what
 * the store holds. Run drives a loop in which BeforeFrame acts for the player, the engine ticks
 * once, and AfterFrame looks at the outcome. phase_ says what is being waited for; it moves on
 * through finished taps, end screens and the analytics records that mark a scene's arrival, while
 * OnLog catches log lines in between. plays_ (the plan) and played_ (what happened) share the
 * index current_. The first mismatch stops the loop, and a session that reaches its end is also
 * checked against the saved store after the game has closed.
 */
#include "WholeGame.h"

#include <charconv>
#include <chrono>
#include <optional>

#include "AdOptions.h"
#include "Bot.h"
#include "Content.h"
#include "FightClubWatcher.h"
#include "HudWatcher.h"
#include "MenuPilot.h"
#include "PlaySession.h"
#include "Walkthrough.h"
#include "WholeGamePlan.h"
#include "activities/fightclub/FightClubUIManager.h"
#include "activities/fightclub/KarateManager.h"
#include "activities/fightclub/KarateMatchCompleteScript.h"
#include "analytics/Analytics.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "device/DateClock.h"
#include "device/DeviceInfo.h"
#include "game/Game.h"
#include "mission/GamePlayManager.h"
#include "progress/PrefsHandler.h"
#include "scene/Scenes.h"
#include "screens/AchievementsScript.h"
#include "screens/GameCompleteScript.h"
#include "screens/GamePlayUIManager.h"
#include "store/SettingsStore.h"
#include "ui/Text.h"

namespace campus {
namespace {

using platform::Engine;

// How long a phase may wait for the game before the run gives up, in game seconds; a play itself
// has the configured limit.
constexpr double kMenuSeconds = 60;
constexpr double kScreenSeconds = 30;
// A finished path's end screen is left to settle this long (real time) before the pilot acts on it,
// as `verify` lets each run's end screen pay.
constexpr double kSettleSeconds = 0.5;

// The balance as the store has it at this moment. Taken at the start of a play, at the level's end
// and after leaving, it lets FinishPlay tell what the level itself changed from what the end
// screen paid.
Balance Stored() {
    return {game::PrefsHandler::Coins(), game::PrefsHandler::Trophies()};
}

// The whole text must be one number: "1200" gives 1200, while "1,200", "+50", "50 coins", an empty
// text or a number too big for int gives nothing. A missing text object counts the same, so
// callers need no null check of their own.
std::optional<int> WholeNumber(const platform::Text* text) {
    if (!text) return std::nullopt;
    int v = 0;
    const char* end = text->text.data() + text->text.size();
    const auto [ptr, ec] = std::from_chars(text->text.data(), end, v);
    if (text->text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

// A missing object counts as not shown, as does one whose parent is switched off.
bool On(const platform::SceneObject* o) {
    return o && o->ActiveInHierarchy();
}

class WholeGame {
  public:
    // Keeps references to all it is given, so they must outlive the object. The result is filled
    // in while the session runs.
    WholeGame(const LevelTable& table, const WholeGameConfig& config, std::FILE* rows,
              WholeGameResult& result)
        : table_(table), config_(config), rows_(rows), result_(result) {}

    void Run();

  private:
    // A play goes Menu, Loading, Playing, Ending, Doubling if its reward is to be doubled, then
    // Leaving. From there the next play starts either through the menu or straight from the end
    // screen. After the last play, the menu's arrival leads to Achievements and then Done.
    enum class Phase { Splash, Menu, Loading, Playing, Ending, Doubling, Leaving, Achievements, Done };

    void Say(const std::string& line);
    void OnLog(std::string_view line);
    void Mismatch(const std::string& what);
    void BeforeFrame();
    void AfterFrame();
    // New analytics records: the scenes that arrived this frame.
    void Arrivals();
    void ArrivedAtMenu();
    void ArrivedInPlay(const std::string& label);
    void StartPlay();
    void FinishPlay();
    bool EndScreenShown(bool& failed) const;
    std::optional<Balance> ShownReward() const;
    void Enter(Phase phase);

    const LevelTable& table_;
    const WholeGameConfig& config_;
    std::FILE* rows_;
    WholeGameResult& result_;
    std::optional<game::Game> game_;
    // Null until the game is open and again once it closes; Say relies on this to know whether
    // there is a clock to read.
    Engine* engine_ = nullptr;

    // The plan, fixed before the game opens. played_ has the same length and order, so one index
    // serves both.
    std::vector<Play> plays_;
    std::vector<Played> played_;
    // The play under way or the next to start. Only FinishPlay moves it on, so in Leaving it still
    // means the play whose end screen is up.
    std::size_t current_ = 0;
    Phase phase_ = Phase::Splash;
    double phaseStart_ = 0;    // game time
    double endSeenAt_ = -1;    // real time the end screen was first seen
    bool failScreen_ = false;  // the end screen seen is the fail screen
    bool tapped_ = false;      // this phase's button has been tapped
    // Set by OnLog, and cleared just before a button is tapped so that an earlier reward's line
    // cannot count for this one.
    bool rewardReceived_ = false;
    Balance firstMenu_;  // the balance the main menu showed at the first arrival
    bool sawMenu_ = false;
    // Carried from frame to frame, so that a record is handled once although the list is read
    // again after each tick.
    std::size_t records_ = 0;  // analytics records looked at
    std::optional<MenuPilot> pilot_;
    std::optional<Bot> bot_;
    std::string playLog_;  // the game's lines of the current play, shown when it goes wrong
    std::vector<game::AchievementsScript::Achievement> achievements_;
    int achievementsFrames_ = 0;
    bool modeBoughtSeen_ = false;  // for the current pilot
    // The story's close after the game's last level: seen starting, and the credits seen ending.
    bool graduationSeen_ = false, creditsEnded_ = false;
    bool FinishesTheGame(const Play& p) const;
    void CheckModeWasToBuy();
};

// A year is bought only when play has not opened it: once the year before has been played through,
// its lock must be gone already.
void WholeGame::CheckModeWasToBuy() {
    const Play& p = plays_[current_];
    Say("Bot: year " + std::to_string(p.mode) + " was locked and is bought with a video");
    // The first year has no year before it, and the count below would ask the table for year -1.
    if (p.mode == 0) {
        Mismatch("the first year was locked");
        return;
    }
    // Counts the earlier plays in the year before. The comparison adds one, so for a year of five
    // levels, four such plays are enough for the next year's lock to be reported.
    int finished = 0;
    for (std::size_t i = 0; i < current_; ++i) finished += plays_[i].mode == p.mode - 1 ? 1 : 0;
    if (finished + 1 >= table_.LevelCount(p.mode - 1))
        Mismatch(game::PrefsHandler::GetModeName(p.mode) + " is still locked after " +
                 game::PrefsHandler::GetModeName(p.mode - 1) + " was played through");
}

// Lines are only collected here and are printed by Run if the session goes wrong. Before the game
// is open they are stamped 0.
void WholeGame::Say(const std::string& line) {
    playLog_ += Stamped(engine_ ? engine_->clock().time : 0.0, line);
    playLog_ += '\n';
}

// Records and prints, but does not throw: the caller has to return by itself if it must not go on.
// Run's loop sees the list filled and stops.
void WholeGame::Mismatch(const std::string& what) {
    result_.mismatches.push_back(what);
    std::fprintf(rows_, "      mismatch: %s\n", what.c_str());
}

// Runs whenever the game logs a line, which may be in the middle of a tick. It therefore only sets
// marks and balances and leaves changes of phase to the frame functions.
void WholeGame::OnLog(std::string_view line) {
    if (bot_) bot_->OnLog(line);
    if (line == "Reward Received") rewardReceived_ = true;
    // The graduation and credits play between the last end screen's button and the menu; the wait
    // for the menu starts again at each of their steps.
    if (phase_ == Phase::Leaving && (line == "Graduation" || line == "Credits" || line == "CreditsEnd")) {
        // Both marks stick until FinishPlay clears them, since the lines come one at a time.
        // "Credits" sets neither and only restarts the wait.
        graduationSeen_ = graduationSeen_ || line == "Graduation";
        creditsEnded_ = creditsEnded_ || line == "CreditsEnd";
        phaseStart_ = engine_->clock().time;
    }
    // The balance before the end screen pays: the end of the level is logged before its screen shows.
    if (phase_ == Phase::Playing && current_ < plays_.size() && !played_[current_].ended &&
        (line == "GameComplete" || line == "GameOver" || line.starts_with("KarateMatchEnded "))) {
        // Set once per play: a second end line, after a retry for example, must not replace the
        // balance with one that may already include a reward.
        played_[current_].ended = true;
        played_[current_].beforeReward = Stored();
    }
}

// Changes of phase go through here, so that each one starts with a fresh waiting time and an
// untapped button. Setting phase_ alone would carry over the old phase's wait and could time out
// at once.
void WholeGame::Enter(Phase phase) {
    phase_ = phase;
    phaseStart_ = engine_->clock().time;
    tapped_ = false;
}

void WholeGame::Run() {
    const auto wallStart = std::chrono::steady_clock::now();
    result_.plays = 0;
    plays_ = PlanWholeGame(table_, config_.contentDir, result_);
    played_.resize(plays_.size());
    // A plan with faults ends the run before a game is opened.
    if (!result_.mismatches.empty()) return;
    try {
        game_.emplace(game::GameOptions{config_.contentDir, config_.dataDir, 1});
    } catch (const std::exception& e) {
        Mismatch(e.what());
        return;
    }
    engine_ = &game_->engine();
    ApplyAdOutcome(*engine_, platform::AdOutcome::Earned);
    engine_->device().SetPersistentDataPath(config_.dataDir);
    // One day for the whole session, as the menu walks have it.
    engine_->dateClock().SetToday(platform::CalendarDate{2024, 5, 1});
    // Attached before the first scene loads, so that lines logged during loading are caught too.
    // Each handler has its own job: Say keeps lines for the report, OnLog reacts to them.
    const RunLogSink sink([this](const std::string& line) { Say(line); },
                          [this](std::string_view line) { OnLog(line); });
    HudWatcher hud([this](const std::string& line) { Say(line); });
    FightClubWatcher fight([this](const std::string& line) { Say(line); });
    try {
        game_->LoadScene("splash");
    } catch (const std::exception& e) {
        Mismatch(e.what());
        return;
    }
    // The first play's pilot is made before the first frame, because it already acts during the
    // splash. An empty plan gets a default target, so plays_[0] is not read when there is none.
    pilot_.emplace(
        [this](const std::string& line) { Say(line); },
        plays_.empty() ? MenuTarget{} : MenuTarget{plays_[0].mode, plays_[0].level, plays_[0].fightClub});
    Enter(Phase::Splash);
    while (phase_ != Phase::Done && result_.mismatches.empty()) {
        // The order within a frame matters: input goes in before the tick, and the watchers and
        // AfterFrame then see what that tick made of it.
        BeforeFrame();
        engine_->Tick(config_.frameSeconds);
        hud.Poll(*engine_);
        fight.Poll(*engine_);
        // Leaves before AfterFrame, which would otherwise look for screens in a scene that did not
        // load.
        if (!engine_->scenes().LastError().empty()) {
            Mismatch(engine_->scenes().LastError());
            break;
        }
        AfterFrame();
    }
    // StartPlay empties this log, so it holds the lines since the current play began, together
    // with the menu after it if the run stopped there.
    if (!result_.mismatches.empty() && !playLog_.empty()) {
        std::fprintf(rows_, "      the game's lines of that play:\n");
        std::fputs(playLog_.c_str(), rows_);
    }
    if (phase_ == Phase::Done && current_ < plays_.size()) Mismatch("the session ended before every play");
    // What the screens showed is only what the player has if every write of it was saved.
    if (const platform::SettingsStore& store = engine_->Settings(); store.FailedWrites() > 0)
        Mismatch(std::to_string(store.FailedWrites()) +
                 " writes of progress could not be saved; the last: " + store.LastWriteFault());
    // Has to be read now, while the engine with its clock still exists.
    result_.gameSeconds = engine_->clock().time;
    // The store is read back from its file, after the game has closed it.
    engine_ = nullptr;
    // engine_ is already null here, so a line passed to Say while the game closes is stamped 0 and
    // does not reach into an engine that is being destroyed.
    game_.reset();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result_.wallSeconds = wall;
    // The final check makes sense only for a session that went all the way; one that broke off has
    // its mismatch already, and its store would differ from the plan anyway.
    if (phase_ == Phase::Done) {
        const SessionSeen seen{firstMenu_, achievements_, result_.gameSeconds, wall};
        for (std::string& m : CheckWholeGame(table_, config_.dataDir, plays_, played_, seen, rows_))
            result_.mismatches.push_back(std::move(m));
    }
}

void WholeGame::BeforeFrame() {
    Engine& engine = *engine_;
    // Measured in game time from the last Enter, or from the last step of the graduation or
    // credits while leaving.
    const double waited = engine.clock().time - phaseStart_;
    const auto say = [this](const std::string& line) { Say(line); };
    switch (phase_) {
        case Phase::Splash:
        case Phase::Menu:
            if (pilot_) pilot_->BeforeFrame(engine);
            // The mark makes the check run once per pilot, however many frames boughtMode() stays
            // true.
            if (pilot_ && pilot_->boughtMode() && !modeBoughtSeen_) {
                modeBoughtSeen_ = true;
                CheckModeWasToBuy();
            }
            if (pilot_ && pilot_->Done()) Enter(Phase::Loading);
            if (waited > kMenuSeconds)
                Mismatch("the menu never offered " +
                         (pilot_ ? pilot_->waitingFor() : std::string("a way on")));
            break;
        case Phase::Loading:
            // Nothing to do in this phase but wait: ArrivedInPlay ends it when the level's record
            // comes.
            if (waited > kMenuSeconds) Mismatch("the chosen place never loaded: " + plays_[current_].label);
            break;
        case Phase::Playing:
            if (bot_) bot_->BeforeFrame(engine);
            if (waited > config_.maxSeconds)
                Mismatch(plays_[current_].label + ": no end screen after " +
                         std::to_string(static_cast<int>(config_.maxSeconds)) + " s of game time");
            break;
        case Phase::Ending:
            // Let the path finish what it checks on the end screen before acting on it.
            if (bot_) bot_->BeforeFrame(engine);
            if (waited > kScreenSeconds)
                Mismatch(plays_[current_].label + ": the path never ended on its end screen");
            break;
        case Phase::Doubling: {
            const Play& p = plays_[current_];
            const std::string button =
                p.fightClub ? "FightClubUI/GameCompleteScreen/DoubleBtn" : "HUD/GameCompleteScreen/DoubleBtn";
            // Tried again each frame until TapButton reports success, as the button may not be
            // ready on the first. If it never is, the time limit below ends the run.
            if (!tapped_) {
                rewardReceived_ = false;
                tapped_ = TapButton(engine, button, say);
            }
            if (waited > kScreenSeconds)
                Mismatch(p.label + ": the reward was never doubled (" + button + ")");
            break;
        }
        case Phase::Leaving: {
            const Play& p = plays_[current_];
            const bool last = current_ + 1 == plays_.size();
            std::string button;
            // The order of the cases matters. A skipped level leaves by its fail screen's button,
            // whatever comes next. A fight followed directly by another goes there from its own
            // end screen; `last` is tested first, so that plays_[current_ + 1] exists when it is
            // read. The rest go back to the menu.
            if (p.skip) {
                button = "HUD/GameOverScreen/SkipLevelBtn";
            } else if (p.fightClub && !last && !plays_[current_ + 1].viaMenu) {
                // Chosen by the next fight, not the one just ended: level 1 is reached by the
                // survival button and other levels by the versus one.
                button = plays_[current_ + 1].level == 1 ? "FightClubUI/GameCompleteScreen/SurvivalModeBtn"
                                                         : "FightClubUI/GameCompleteScreen/VsModeBtn";
            } else {
                button =
                    p.fightClub ? "FightClubUI/GameCompleteScreen/HomeBtn" : "HUD/GameCompleteScreen/MenuBtn";
            }
            if (!tapped_) {
                rewardReceived_ = false;
                tapped_ = TapButton(engine, button, say);
            }
            if (waited > kScreenSeconds) Mismatch(p.label + ": nothing came of " + button);
            break;
        }
        case Phase::Achievements:
            if (!tapped_) tapped_ = TapButton(engine, "MainMenu/AchievementsBtn", say);
            if (waited > kScreenSeconds) Mismatch("the achievements never opened");
            break;
        case Phase::Done:
            break;
    }
}

// Tells whether either end screen is up, and through `failed` which one; the fail screen wins if
// both are on. `failed` is left untouched when the manager or its screens cannot be found, so
// callers set it beforehand.
bool WholeGame::EndScreenShown(bool& failed) const {
    const Play& p = plays_[current_];
    if (p.fightClub) {
        const auto* match = game::KarateManager::Instance(*engine_);
        const auto* ui = match ? match->uiManager : nullptr;
        if (!ui) return false;
        failed = On(ui->gameOverScreen);
        return failed || On(ui->gameCompleteScreen);
    }
    const auto* gm = game::GamePlayManager::instance(*engine_);
    const auto* hud = gm ? dynamic_cast<const game::GamePlayUIManager*>(gm->_UIManager) : nullptr;
    if (!hud) return false;
    failed = On(hud->_GameOverScreen);
    return failed || On(hud->_GameCompleteScreen);
}

// The reward the completion screen shows now, as a player reads it.
std::optional<Balance> WholeGame::ShownReward() const {
    // Both pointers stay null if anything on the way to the screen is missing. WholeNumber turns
    // that into no value, so a half-built screen and an unreadable number end the same way.
    const platform::Text *coins = nullptr, *trophies = nullptr;
    if (plays_[current_].fightClub) {
        const auto* match = game::KarateManager::Instance(*engine_);
        const auto* ui = match ? match->uiManager : nullptr;
        const auto* screen = ui && ui->gameCompleteScreen
                                 ? ui->gameCompleteScreen->GetComponent<game::KarateMatchCompleteScript>()
                                 : nullptr;
        if (screen) coins = screen->_CoinsRewardText, trophies = screen->_TrophiesRewardText;
    } else {
        const auto* gm = game::GamePlayManager::instance(*engine_);
        const auto* hud = gm ? dynamic_cast<const game::GamePlayUIManager*>(gm->_UIManager) : nullptr;
        const auto* screen = hud && hud->_GameCompleteScreen
                                 ? hud->_GameCompleteScreen->GetComponent<game::GameCompleteScript>()
                                 : nullptr;
        if (screen) coins = screen->_CoinsRewardText, trophies = screen->_TrophiesRewardText;
    }
    const auto c = WholeNumber(coins), t = WholeNumber(trophies);
    // One number without the other is no reward: the callers compare coins and trophies together.
    if (!c || !t) return std::nullopt;
    return Balance{*c, *t};
}

void WholeGame::AfterFrame() {
    // Comes first because an arrival can close the current play, move current_ on and change the
    // phase, and the switch below must see the new state. A mismatch found there ends the frame.
    Arrivals();
    if (!result_.mismatches.empty()) return;
    Engine& engine = *engine_;
    switch (phase_) {
        case Phase::Playing: {
            // The bot's own failure is reported ahead of any end screen, as it names the step that
            // went wrong.
            if (bot_ && bot_->Failed()) {
                Mismatch(plays_[current_].label + ": " + bot_->failure());
                return;
            }
            bool failed = false;
            if (!EndScreenShown(failed)) return;
            const Play& p = plays_[current_];
            // A play to be skipped must fail and any other must complete. If a level planned as
            // complete shows its fail screen, the run stops here instead of looking for a reward
            // on the wrong screen.
            if (failed != p.skip) {
                Mismatch(p.label + ": the " + (failed ? "fail" : "completion") + " screen showed, not the " +
                         (p.skip ? "fail" : "completion") + " screen path \"" + p.path->name + "\" expects");
                return;
            }
            failScreen_ = failed;
            endSeenAt_ = engine.clock().realTime;
            // The skipped level's path goes on past its fail screen (a retry); the skip replaces that.
            if (p.skip) bot_.reset();
            Enter(Phase::Ending);
            break;
        }
        case Phase::Ending: {
            if (bot_ && bot_->Failed()) {
                Mismatch(plays_[current_].label + ": " + bot_->failure());
                return;
            }
            // Both have to hold: the path has done its last step, and the screen has been up for
            // the settling time. A skipped play has no bot any more and waits for the time alone.
            if ((bot_ && !bot_->Done()) || engine.clock().realTime - endSeenAt_ < kSettleSeconds) return;
            Played& d = played_[current_];
            // Without the log line no balance was taken before the reward, and FinishPlay could
            // not work out what was paid.
            if (!d.ended) {
                Mismatch(plays_[current_].label +
                         ": the end screen showed without the level's end in the log");
                return;
            }
            // The fail screen is not asked for a reward, so `shown` keeps its initial value for a
            // skipped play.
            if (!failScreen_) {
                const auto shown = ShownReward();
                if (!shown) {
                    Mismatch(plays_[current_].label + ": the completion screen shows no reward numbers");
                    return;
                }
                d.shown = *shown;
            }
            Enter(plays_[current_].doubleReward ? Phase::Doubling : Phase::Leaving);
            break;
        }
        case Phase::Doubling: {
            Played& d = played_[current_];
            const auto shown = ShownReward();
            // Waits for two signs, the log line and a changed number, since they need not come in
            // the same frame. Unchanged coins mean that the screen still shows the single reward.
            if (!rewardReceived_ || !shown || shown->coins == d.shown.coins) return;
            // A screen that showed 150 coins and 1 trophy must now show 300 and 2; both are
            // compared with the first reading.
            if (shown->coins != 2 * d.shown.coins || shown->trophies != 2 * d.shown.trophies)
                Mismatch(plays_[current_].label + ": the doubled reward shows " +
                         std::to_string(shown->coins) + " coins, " + std::to_string(shown->trophies) +
                         " trophies after " + std::to_string(d.shown.coins) + " and " +
                         std::to_string(d.shown.trophies));
            // From here on the doubled reward is the one that counts, and FinishPlay compares the
            // payment with it.
            d.shown = *shown;
            Enter(Phase::Leaving);
            break;
        }
        case Phase::Achievements: {
            const auto* o = engine.Find("Achievements");
            // The counter goes up only on frames in which the screen is on, so the list is read on
            // the second of these.
            if (!On(o) || ++achievementsFrames_ < 2) return;
            // Taken as a copy, because the final check runs after the engine and its objects are
            // gone.
            if (const auto* script = o->GetComponent<game::AchievementsScript>())
                achievements_ = script->achievements;
            Enter(Phase::Done);
            break;
        }
        // The other phases move on from BeforeFrame or from Arrivals and have nothing to look at
        // here.
        default:
            break;
    }
}

// Uses the game's own analytics as the sign that a scene has started: "GameStart" means the menu,
// and a name beginning with "Mode " is compared with the planned play's label. Other kinds of
// record and other statuses are passed over.
void WholeGame::Arrivals() {
    const auto& records = engine_->analytics().Records();
    for (; records_ < records.size(); ++records_) {
        const auto& r = records[records_];
        if (r.kind != "progression" || r.status != static_cast<int>(platform::Analytics::Progression::Start))
            continue;
        if (r.name == "GameStart") {
            ArrivedAtMenu();
        } else if (r.name.starts_with("Mode ")) {
            ArrivedInPlay(r.name);
        }
        // Stops at the first fault, so that later records are not judged against a state that is
        // already wrong.
        if (!result_.mismatches.empty()) return;
    }
}

void WholeGame::ArrivedAtMenu() {
    if (!sawMenu_) {
        // The first balance a player sees, on the main menu of a fresh installation.
        sawMenu_ = true;
        const auto* text = engine_->Find("MainMenu/Balances/Coins");
        const auto coins = WholeNumber(text ? text->GetComponent<platform::Text>() : nullptr);
        const auto* ttext = engine_->Find("MainMenu/Balances/Trophies");
        const auto trophies = WholeNumber(ttext ? ttext->GetComponent<platform::Text>() : nullptr);
        if (!coins || !trophies) {
            Mismatch("the main menu shows no balance");
            return;
        }
        firstMenu_ = {*coins, *trophies};
    }
    // The balance after leaving is read only now, when the next scene is there. FinishPlay also
    // moves current_ on, so the checks below are about the next play.
    if (phase_ == Phase::Leaving) FinishPlay();
    if (!result_.mismatches.empty()) return;
    // On the first arrival the pilot made in Run is already at work and stays; later arrivals get
    // a new one further down.
    if (phase_ == Phase::Splash) {
        Enter(Phase::Menu);
        return;
    }
    if (current_ >= plays_.size()) {
        Enter(Phase::Achievements);
        return;
    }
    // The next play should have loaded straight from the end screen, so a menu here means that the
    // button led to the wrong place.
    if (!plays_[current_].viaMenu) {
        Mismatch("the menu loaded where " + plays_[current_].label + " should have");
        return;
    }
    const Play& p = plays_[current_];
    pilot_.emplace([this](const std::string& line) { Say(line); }, MenuTarget{p.mode, p.level, p.fightClub});
    // Belongs to the pilot just replaced; left set, it would keep a year bought by the new one
    // from being checked.
    modeBoughtSeen_ = false;
    Enter(Phase::Menu);
}

void WholeGame::ArrivedInPlay(const std::string& label) {
    // A level loaded directly from the end screen closes the play before it here, as the menu does
    // on the other way. current_ then points at the play that should be loading.
    if (phase_ == Phase::Leaving) FinishPlay();
    if (!result_.mismatches.empty()) return;
    if (current_ >= plays_.size()) {
        Mismatch(label + " loaded after the last play");
        return;
    }
    const Play& p = plays_[current_];
    if (label != p.label) {
        Mismatch(label + " loaded where " + p.label + " should have");
        return;
    }
    // True on one side only is the fault: a play planned through the menu must arrive in Loading,
    // and one planned from the end screen must not.
    if (p.viaMenu != (phase_ == Phase::Loading)) {
        Mismatch(label + (p.viaMenu ? " loaded without the menu" : " loaded from the menu"));
        return;
    }
    StartPlay();
}

void WholeGame::StartPlay() {
    const Play& p = plays_[current_];
    Played& d = played_[current_];
    playLog_.clear();
    // Taken before the bot's first step, so that coins spent or earned inside the level show up as
    // the difference to beforeReward.
    d.atStart = Stored();
    d.gameStart = engine_->clock().time;
    d.wallStart = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // Menu pilot and bot take turns: from here the bot alone gives input, until FinishPlay removes
    // it.
    pilot_.reset();
    bot_.emplace(
        *p.path, [this](const std::string& line) { Say(line); }, 1);
    Enter(Phase::Playing);
}

// The last level of the last school year, played to its completion: the story ends after it.
bool WholeGame::FinishesTheGame(const Play& p) const {
    // Years and levels count from 0, so the last of each is the count less one. A skipped last
    // level does not count, as it was not completed.
    const int lastMode = table_.ModeCount() - 1;
    return !p.fightClub && !p.skip && p.mode == lastMode && p.level == table_.LevelCount(lastMode) - 1;
}

void WholeGame::FinishPlay() {
    const Play& p = plays_[current_];
    Played& d = played_[current_];
    d.afterLeaving = Stored();
    bot_.reset();
    // What the end screen really paid. With 500 coins at the level's end and 800 after leaving,
    // 300 were paid, and that must be the number last shown, doubled or not.
    const Balance paid{d.afterLeaving.coins - d.beforeReward.coins,
                       d.afterLeaving.trophies - d.beforeReward.trophies};
    const double game = engine_->clock().time - d.gameStart;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count() -
        d.wallStart;
    std::string notes;
    if (p.doubleReward) notes += " doubled";
    if (p.skip) notes += " skipped";
    if (!p.viaMenu) notes += " loaded from the end screen before";
    if (graduationSeen_) notes += " graduation";
    if (creditsEnded_) notes += " credits";
    // Positive means that the level earned coins, despite the variable's name. Starting with 200
    // and ending with 150 gives " in-level -50 coins"; the minus comes from the number itself,
    // while the plus has to be added.
    if (const int spent = d.beforeReward.coins - d.atStart.coins; spent != 0)
        notes += " in-level " + std::string(spent > 0 ? "+" : "") + std::to_string(spent) + " coins";
    if (const int won = d.beforeReward.trophies - d.atStart.trophies; won != 0)
        notes += " in-level " + std::string(won > 0 ? "+" : "") + std::to_string(won) + " trophies";
    // The widths match the heading printed by PlayWholeGame and have to be changed together with
    // it. Levels are shown counting from 1, and real time in milliseconds.
    std::fprintf(rows_, "%-10s %-6d %-36s %-9s %8.1f %8.0f %6d %5d%s\n",
                 p.fightClub ? "FightClub" : game::PrefsHandler::GetModeName(p.mode).c_str(), p.level + 1,
                 p.path->name.c_str(), p.skip ? "skipped" : "complete", game, wall * 1000, d.shown.coins,
                 d.shown.trophies, notes.c_str());
    // A whole game takes long; flushing lets each row be seen as soon as its play is over.
    std::fflush(rows_);
    ++result_.plays;
    // A fresh installation has not seen the story's close: it plays once, to the end of its credits.
    if (FinishesTheGame(p) && !(graduationSeen_ && creditsEnded_))
        Mismatch(p.label + ": the menu came without the graduation and credits played through");
    if (!FinishesTheGame(p) && graduationSeen_) Mismatch(p.label + ": the graduation played after it");
    // Cleared for the next play only after both checks above have used them.
    graduationSeen_ = creditsEnded_ = false;
    // Holds for skipped plays as well: a payment that no completion screen showed is reported
    // here.
    if (paid.coins != d.shown.coins || paid.trophies != d.shown.trophies)
        Mismatch(p.label + ": the end screen shows " + std::to_string(d.shown.coins) + " coins and " +
                 std::to_string(d.shown.trophies) + " trophies but paid " + std::to_string(paid.coins) +
                 " and " + std::to_string(paid.trophies));
    // Must come last, since p and d are the entries of the play being closed and the messages
    // above still name it.
    ++current_;
}

}  // namespace

// Prints the heading, plays the session and returns what it found. Faults come back in the
// result's mismatches, so an empty list is the sign of a good run.
WholeGameResult PlayWholeGame(const LevelTable& table, const WholeGameConfig& config, std::FILE* rows) {
    WholeGameResult result;
    std::fprintf(rows, "%-10s %-6s %-36s %-9s %8s %8s %6s %5s\n", "mode", "level", "path", "result", "game_s",
                 "wall_ms", "coins", "troph");
    WholeGame(table, config, rows, result).Run();
    return result;
}

}  // namespace campus
