/*
 * Turns a running play into a verdict: each frame's state is compared with what earlier frames
 * left in the members, and the first broken rule comes back as a sentence, an empty string meaning
 * none. AfterFrame passes the frame through the pause, end and balance rules, and every fifth
 * frame through the way-on rules. The end rules settle failed_ and completed_, which the balance
 * rules then read, so their order matters. Log lines arrive between calls through OnLog and are
 * consumed by the next end check. CheckAnalyticsFile stands apart and judges the written file once
 * the play is over.
 */
#include "MonkeyChecks.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "MonkeyScreens.h"
#include "analytics/Analytics.h"
#include "characters/MyCarController.h"
#include "characters/PlayerController.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "kit/CarDriverInput.h"
#include "mission/GamePlayManager.h"
#include "progress/PrefsHandler.h"
#include "screens/BalanceText.h"
#include "screens/GamePlayUIManager.h"
#include "ui/Text.h"

namespace campus {
namespace {

using Progression = platform::Analytics::Progression;

bool Shown(const platform::SceneObject* o) {
    return o && o->ActiveInHierarchy();
}

// The ways on a player has while the level runs: walking, driving or riding.
bool PlayerCanMove(const game::GamePlayManager& gm) {
    // The cast also gives null when there is no UI manager or it is of another type, which counts
    // as not being able to move.
    const auto* hud = dynamic_cast<const game::GamePlayUIManager*>(gm._UIManager);
    if (!hud) return false;
    if (Shown(hud->_HumanControlsScreen) && gm._CurrentPlayer && Shown(&gm._CurrentPlayer->Owner()) &&
        !gm._CurrentPlayer->MovementStopped())
        return true;
    // The vehicle controls serve both car and bicycle. A car must also be allowed to drive, while
    // a bicycle only has to be shown.
    if (!Shown(hud->_VehicleControlsScreen)) return false;
    const auto* car = dynamic_cast<const game::MyCarController*>(gm._Vehicle);
    if (car && Shown(&car->Owner()) && car->carUserControl && car->carUserControl->allowDrive) return true;
    return Shown(gm._Bicycle);
}

std::string Signed(long long v) {
    return (v > 0 ? "+" : "") + std::to_string(v);
}

}  // namespace

// Only sets a flag, since the line comes in while the game is running its frame; EndRules judges
// it after the frame and clears it.
void MonkeyChecks::OnLog(std::string_view line) {
    if (line == "GameComplete") completeLogged_ = true;
}

// Signs and decimal points are not read: "-50" gives 50 and "3.5" gives 3 and 5. BalanceRules
// therefore compares absolute amounts.
std::vector<long long> MonkeyChecks::NumbersIn(std::string_view text) {
    std::vector<long long> numbers;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        long long v = 0;
        // Digits, with thousands commas between them; the value saturates rather than wraps.
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c >= '0' && c <= '9') {
                // Once v passes 100000000000 further digits are dropped, so it stays below about
                // ten times that and cannot overflow.
                v = v > 100000000000LL ? v : v * 10 + (c - '0');
            } else if (c != ',' || i + 1 >= text.size() || text[i + 1] < '0' || text[i + 1] > '9') {
                // A comma counts as part of the number only with a digit right after it: "1,000"
                // is 1000, but "5, 6" ends the 5 at the comma and gives two numbers.
                break;
            }
        }
        numbers.push_back(v);
    }
    return numbers;
}

// Without `all`, trophies stay 0 and unlocks stay empty, so only two full reads may be compared on
// those fields.
MonkeyChecks::Balances MonkeyChecks::ReadBalances(bool all) {
    Balances b;
    b.coins = game::PrefsHandler::Coins();
    if (!all) return b;
    b.trophies = game::PrefsHandler::Trophies();
    // The order is fixed, four unlock levels, six open flags, then the current mode and level, so
    // that two full reads can be compared as whole vectors.
    for (int mode = 0; mode < 4; ++mode) b.unlocks.push_back(game::PrefsHandler::UnlockLevelOfMode(mode));
    for (int mode = 0; mode < 6; ++mode)
        b.unlocks.push_back(game::PrefsHandler::IsModeUnlocked(mode) ? 1 : 0);
    b.unlocks.push_back(game::PrefsHandler::CurrentMode());
    b.unlocks.push_back(game::PrefsHandler::CurrentLevel());
    return b;
}

std::string MonkeyChecks::AfterFrame(platform::Engine& engine, const Seen& seen, bool screensChanged,
                                     const std::vector<const platform::SceneObject*>& screens) {
    ++frame_;
    // Runs first on each frame, so its record of the last screens is up to date even when a later
    // rule breaks.
    if (std::string broken = PauseRules(engine, screens, screensChanged); !broken.empty()) return broken;
    if (std::string broken = EndRules(engine, seen); !broken.empty()) return broken;
    // Must follow EndRules: a fail found this frame makes the balances be read in this same frame
    // as the baseline.
    if (std::string broken = BalanceRules(engine, screensChanged); !broken.empty()) return broken;
    // Reaching buttons means hit-testing the UI; a state has to last seconds to count as stuck, so
    // a look every few frames sees it as well.
    if (frame_ % 5 == 0) return WayOnRules(engine);
    return {};
}

std::string MonkeyChecks::PauseRules(const platform::Engine& engine,
                                     const std::vector<const platform::SceneObject*>& screens,
                                     bool screensChanged) {
    const bool paused = MonkeyScreens::PauseShown(engine);
    std::string broken;
    if (paused && !pauseShown_) {
        // What the player had open just before pause was pressed: the last frame's screens.
        openAtPause_.clear();
        for (const platform::SceneObject* o : lastScreens_) {
            // The path is stored as text now, so on resume the object is only compared by pointer
            // and not asked for its name.
            if (MonkeyScreens::OfLevel(engine, *o)) openAtPause_.emplace_back(o, o->Path());
        }
    } else if (!paused && pauseShown_ && !ended()) {
        // Checked just once, on the frame the pause goes away. After an end it is skipped, because
        // the level's screens may then rightly be gone.
        for (const auto& [o, path] : openAtPause_) {
            if (std::find(screens.begin(), screens.end(), o) == screens.end()) {
                broken = "Resume leaves " + path + " closed, open when pause was pressed";
                break;
            }
        }
    }
    pauseShown_ = paused;
    // Updated last: on the frame pause opens, lastScreens_ must still hold the screens from before
    // it.
    if (screensChanged) lastScreens_ = screens;
    return broken;
}

std::string MonkeyChecks::EndRules(platform::Engine& engine, const Seen& seen) {
    const auto& records = engine.analytics().Records();
    // records_ carries over between frames, so each record is judged once. Within a frame the
    // records count first, then the screens, then the log line.
    for (; records_ < records.size(); ++records_) {
        const platform::Analytics::Record& r = records[records_];
        if (r.kind != "progression") continue;
        switch (static_cast<Progression>(r.status)) {
            case Progression::Start:
                if (started_) return "a second start event in one play (" + r.name + ")";
                started_ = true;
                break;
            case Progression::Complete:
                if (failed_) return "a completion event after the fail (" + r.name + ")";
                if (completeRecorded_) return "a second completion event (" + r.name + ")";
                // Two flags, because the screen may come before its event: the completion screen
                // sets completed_ alone, and the event that follows is then the first recorded
                // one, not a second.
                completeRecorded_ = completed_ = true;
                break;
            case Progression::Fail:
                if (completed_) return "a fail event after the completion (" + r.name + ")";
                if (failRecorded_) return "a second fail event (" + r.name + ")";
                failRecorded_ = failed_ = true;
                break;
        }
    }
    // The screen stays shown for many frames; failScreen_ lets only its first one count.
    if (seen.failShown && !failScreen_) {
        failScreen_ = true;
        if (completed_) return "the fail screen shows after the completion";
        failed_ = true;
    }
    if (seen.completionShown && !completionScreen_) {
        completionScreen_ = true;
        if (failed_) return "the completion screen shows after the fail";
        completed_ = true;
    }
    if (completeLogged_) {
        completeLogged_ = false;
        if (failed_) return "the level completes (GameComplete) after the fail";
        completed_ = true;
    }
    return {};
}

void MonkeyChecks::ReadShownAmounts(platform::Engine& engine) {
    const double now = engine.clock().realTime;
    // The balance counters show the balance, not an amount paid or earned.
    const std::function<void(const platform::SceneObject&)> read = [&](const platform::SceneObject& o) {
        if (!o.ActiveInHierarchy()) return;
        if (const auto* t = o.GetComponent<platform::Text>();
            t && t->IsLive() && !o.GetComponent<game::BalanceText>()) {
            for (long long v : NumbersIn(t->text)) {
                auto it =
                    std::find_if(shown_.begin(), shown_.end(), [v](const auto& s) { return s.first == v; });
                if (it == shown_.end())
                    shown_.emplace_back(v, now);
                else
                    it->second = now;
            }
        }
        // Goes down only from active objects, since an inactive parent hides its whole branch.
        for (std::size_t i = 0; i < o.ChildCount(); ++i) read(o.Child(i));
    };
    for (const auto& root : engine.Roots()) read(*root);
}

bool MonkeyChecks::MadeOfShown(long long amount, double since) const {
    // A frame may hold several payments (two purchases tapped at once): up to three amounts add up.
    std::vector<long long> seen;
    for (const auto& [value, at] : shown_) {
        // Larger amounts cannot be part of the sum, as all parts are positive. Dropping them also
        // keeps the triple loop short.
        if (at >= since && value > 0 && value <= amount) seen.push_back(value);
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i] == amount) return true;
        // Starting at i, not i + 1, lets one amount count repeatedly: two purchases of 50 explain
        // a change of 100 although shown_ holds 50 once.
        for (std::size_t j = i; j < seen.size(); ++j) {
            if (seen[i] + seen[j] == amount) return true;
            for (std::size_t k = j; k < seen.size(); ++k) {
                if (seen[i] + seen[j] + seen[k] == amount) return true;
            }
        }
    }
    return false;
}

std::string MonkeyChecks::BalanceRules(platform::Engine& engine, bool screensChanged) {
    // Each read is a query of the store on disk, so the balances are read every few frames, and
    // at once when the level fails (what it held then is what nothing may add to). Trophies and the
    // unlocks are only watched after a fail.
    const bool failedNow = failed_ && !haveAll_;
    if (frame_ % kBalanceFrames != 0 && !failedNow) {
        // A screen may close again before the next balance read, so its amounts are noted now.
        if (screensChanged) ReadShownAmounts(engine);
        return {};
    }
    const Balances now = ReadBalances(failed_);
    if (!haveBalances_ || failedNow) {
        // A change up to the fail is still legal but must be explained like any other. The very
        // first read has nothing to compare with and only sets the baseline.
        if (haveBalances_ && now.coins != balances_.coins)
            pending_.push_back(
                {static_cast<long long>(now.coins) - balances_.coins, engine.clock().realTime});
        balances_ = now;
        haveBalances_ = true;
        haveAll_ = failed_;
        return {};
    }
    // The fail screen's own buttons (skipping the level for a video) are the way on after a fail.
    if (failed_ && !MonkeyScreens::FailScreenShown(engine)) {
        if (now.coins > balances_.coins)
            return "coins " + Signed(static_cast<long long>(now.coins) - balances_.coins) + " after the fail";
        if (now.trophies > balances_.trophies)
            return "trophies " + Signed(static_cast<long long>(now.trophies) - balances_.trophies) +
                   " after the fail";
        if (now.unlocks != balances_.unlocks)
            return "the stored progress (unlocks, next level) moves after the fail";
    }
    const double t = engine.clock().realTime;
    if (now.coins != balances_.coins)
        pending_.push_back({static_cast<long long>(now.coins) - balances_.coins, t});
    // The baseline moves with every read, so a change is queued once, and what the fail screen's
    // buttons granted is not held against a later read.
    balances_ = now;
    // While a change is unexplained the texts are read at each balance read, as a notification may
    // appear without any screen change.
    if (screensChanged || !pending_.empty()) ReadShownAmounts(engine);
    // A drop from 500 to 450 queues -50 and is matched by a shown 50. Matching comes before old
    // amounts are erased, so one seen shortly before the payment still counts.
    std::erase_if(pending_,
                  [&](const Pending& p) { return MadeOfShown(std::llabs(p.amount), p.at - kShownWithin); });
    std::erase_if(shown_, [&](const auto& s) { return s.second < t - kShownWithin; });
    for (const Pending& p : pending_) {
        // A change at second 10 accepts amounts seen from second 5 on and is reported at the first
        // read after second 15.
        if (t - p.at > kShownWithin)
            return "coins " + Signed(p.amount) + ": no screen or notification showed that amount";
    }
    return {};
}

std::string MonkeyChecks::WayOnRules(platform::Engine& engine) {
    const double real = engine.clock().realTime, game = engine.clock().time;
    const platform::ModalScreen modal = MonkeyScreens::TopModal(engine);
    // A modal screen or a pause interrupts a stuck play; it does not end it.
    if (const platform::SceneObject* top = modal.screen) {
        if (!modal.buttons.empty()) {
            modalStuckSince_ = -1;
            return {};
        }
        // The frozen-game case below shares this timer, so going from a dead modal screen to a
        // frozen game without one does not restart the count.
        if (modalStuckSince_ < 0) modalStuckSince_ = real;
        if (real - modalStuckSince_ <= kModalGrace) return {};
        const auto buttons = MonkeyScreens::ShownControls(engine, top);
        return top->Path() + " shows, but no button on it can be reached" +
               (buttons.empty() ? std::string(": it has none live")
                                : ": a tap on " + buttons.front()->Path() + " lands on " +
                                      MonkeyScreens::CoveredBy(engine, *buttons.front()));
    }
    if (engine.clock().timeScale == 0) {
        if (modalStuckSince_ < 0) modalStuckSince_ = real;
        if (real - modalStuckSince_ > kModalGrace)
            return "the game stands still (time scale 0) with no modal screen";
        return {};
    }
    modalStuckSince_ = -1;
    // Fight club plays, and scenes without a manager, are held only to the modal and time scale
    // rules above.
    const game::GamePlayManager* gm = fightClub_ ? nullptr : game::GamePlayManager::instance(engine);
    if (!gm) return {};
    if (gm->IsGameReadyToPlay()) {
        overSince_ = -1;
        // The costly hit tests are skipped when the player can move. Buttons that Helper picks out
        // do not count as a way on.
        const auto buttons = PlayerCanMove(*gm) ? std::vector<platform::SceneObject*>{}
                                                : MonkeyScreens::ReachableControls(engine);
        if (PlayerCanMove(*gm) ||
            std::any_of(buttons.begin(), buttons.end(),
                        [](const platform::SceneObject* b) { return !MonkeyScreens::Helper(*b); })) {
            playStuckSince_ = -1;
            return {};
        }
        if (playStuckSince_ < 0) playStuckSince_ = game;
        if (game - playStuckSince_ > kPlayGrace)
            return "playing, but the player can neither move nor reach a button that moves the play on";
        return {};
    }
    // Leaving the playable state, as a cut scene may, starts the 20 game seconds afresh.
    playStuckSince_ = -1;
    if (gm->gameOverFlag || gm->gameCompleteFlag) {
        // What follows an end without a modal screen (the story's close after the last level) is
        // no stuck state while a control moves it on, such as its Skip button.
        const auto buttons = MonkeyScreens::ReachableControls(engine);
        if (std::any_of(buttons.begin(), buttons.end(),
                        [](const platform::SceneObject* b) { return !MonkeyScreens::Helper(*b); })) {
            overSince_ = -1;
            return {};
        }
        if (overSince_ < 0) overSince_ = game;
        if (game - overSince_ > kPlayGrace) return "the level is over, but no end screen shows";
    } else {
        // Neither playable nor over: no rule applies here, and a later end gets its full grace.
        overSince_ = -1;
    }
    return {};
}

std::string MonkeyChecks::CheckAnalyticsFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    int starts = 0, ends = 0;
    while (std::getline(in, line)) {
        // Parsing without exceptions yields a discarded value for a bad line; an empty line counts
        // as bad too.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return "the analytics file holds a line that is not JSON";
        if (j.value("kind", "") != "progression") continue;
        const int status = j.value("status", 0);
        if (status == static_cast<int>(Progression::Start)) ++starts;
        if (status == static_cast<int>(Progression::Complete) ||
            status == static_cast<int>(Progression::Fail))
            ++ends;
    }
    // A file that cannot be opened gives no lines and so is reported here with 0 starts. No end at
    // all is accepted, since a play may be left or time out.
    if (starts != 1)
        return "the analytics file holds " + std::to_string(starts) + " start events for one play";
    if (ends > 1) return "the analytics file holds " + std::to_string(ends) + " end events for one play";
    return {};
}

}  // namespace campus
