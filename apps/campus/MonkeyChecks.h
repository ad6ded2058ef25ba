#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace campus {

// The rules every play must keep whatever the player does, checked after each frame of one play:
// one end (a fail or a completion) and nothing earned after a fail; always a way on (the game
// runs, or the topmost modal screen has a button a tap reaches; while playing, the player can move
// or tap something); a pause is a pause (Resume shows again the level screens open at it); coins
// move only by amounts the player was shown; one start per play.
class MonkeyChecks {
  public:
    // What the run's watchers saw this frame.
    struct Seen {
        bool failShown = false, completionShown = false;
    };
    // How long a state with no way on may last before it counts as stuck: a modal screen without a
    // reachable button (real seconds: the loading screen has none for a second), and playing while
    // the player can neither move nor tap anything (game seconds: cut scenes and fades pass).
    static constexpr double kModalGrace = 3.0;
    static constexpr double kPlayGrace = 20.0;
    // How long after a coin change the amount may still be shown (the payment's notification).
    static constexpr double kShownWithin = 5.0;
    static constexpr std::uint64_t kBalanceFrames = 5;

    explicit MonkeyChecks(bool fightClub) : fightClub_(fightClub) {}

    // Every log line the game writes.
    void OnLog(std::string_view line);
    // After each frame; the first broken rule, or "" while all hold. `screensChanged`: a screen
    // opened or closed this frame (the amounts shown are read again).
    // `screens`: the screens shown now (MonkeyScreens::shown()).
    std::string AfterFrame(platform::Engine& engine, const Seen& seen, bool screensChanged,
                           const std::vector<const platform::SceneObject*>& screens);

    bool failed() const { return failed_; }
    bool completed() const { return completed_; }
    bool ended() const { return failed_ || completed_; }

    // The analytics file of a play's data folder: one start and at most one end. "" when it holds.
    static std::string CheckAnalyticsFile(const std::filesystem::path& file);
    // The whole numbers in a text as a player reads them ("+1,000 coins" holds 1000).
    static std::vector<long long> NumbersIn(std::string_view text);

  private:
    std::string EndRules(platform::Engine& engine, const Seen& seen);
    std::string BalanceRules(platform::Engine& engine, bool screensChanged);
    std::string WayOnRules(platform::Engine& engine);
    // A pause is a pause: Resume shows again every level screen that was open when pause was pressed.
    std::string PauseRules(const platform::Engine& engine,
                           const std::vector<const platform::SceneObject*>& screens, bool screensChanged);
    // `amount` is an amount shown since `since`, or the sum of up to three of them.
    bool MadeOfShown(long long amount, double since) const;
    // Reads every number shown now into shown_, stamped with the real time.
    void ReadShownAmounts(platform::Engine& engine);

    struct Balances {
        int coins = 0, trophies = 0;
        std::vector<int> unlocks;  // the stored unlock counts, open modes and current place
    };
    // The coins; with `all` the trophies and the unlocks too.
    static Balances ReadBalances(bool all);

    bool fightClub_;
    bool started_ = false;
    bool failed_ = false, completed_ = false;
    bool failScreen_ = false, completionScreen_ = false;
    std::size_t records_ = 0;  // analytics records already read
    bool completeLogged_ = false;
    bool failRecorded_ = false, completeRecorded_ = false;
    bool haveBalances_ = false;
    bool haveAll_ = false;  // balances_ holds the trophies and unlocks (read from the fail on)
    Balances balances_;
    // Coin changes not yet matched by an amount shown: the amount and the real time it happened.
    struct Pending {
        long long amount;
        double at;
    };
    std::vector<Pending> pending_;
    std::vector<std::pair<long long, double>> shown_;  // amount, real time last seen
    std::uint64_t frame_ = 0;
    bool pauseShown_ = false;
    std::vector<const platform::SceneObject*> lastScreens_;  // shown at the end of the last frame
    std::vector<std::pair<const platform::SceneObject*, std::string>> openAtPause_;  // level screens
    double modalStuckSince_ = -1, playStuckSince_ = -1, overSince_ = -1;
};

}  // namespace campus
