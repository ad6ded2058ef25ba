/*
 * Recomputes what the settings store and the analytics file should hold from the session's plays,
 * the rewards shown and the first menu's balance, then compares that with what is on disk. Both
 * files are read afresh, so the session must have written them out before the check is called. The
 * checks run in a row and a failed one does not stop the others. They are independent but for the
 * unlock counts, which are read from the store once and used again to judge the achievements.
 */
#include "WholeGamePlan.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Content.h"
#include "analytics/Analytics.h"
#include "game/Game.h"
#include "progress/PrefsHandler.h"
#include "store/SettingsStore.h"

namespace campus {
namespace {

// The defaulted equality compares status and name together, so a right label with the wrong
// outcome counts as a different event.
struct Progression {
    int status;
    std::string name;
    bool operator==(const Progression&) const = default;
};

// The status number indexes the table, so the words must stay in the order of the analytics status
// values. Anything outside 1 to 3, such as the 0 given to a line without a status, prints as "?"
// and never reads past the table.
std::string Describe(const Progression& e) {
    static const char* const kStatus[] = {"?", "start", "complete", "fail"};
    return std::string(e.status >= 1 && e.status <= 3 ? kStatus[e.status] : "?") + " " + e.name;
}

}  // namespace

std::vector<std::string> CheckWholeGame(const LevelTable& table, const std::filesystem::path& dataDir,
                                        const std::vector<Play>& plays, const std::vector<Played>& played,
                                        const SessionSeen& seen, std::FILE* rows) {
    std::vector<std::string> mismatches;
    // Keeps the text for the caller and prints it at once, so it appears in the rows ahead of the
    // summary.
    const auto Mismatch = [&](const std::string& what) {
        mismatches.push_back(what);
        std::fprintf(rows, "      mismatch: %s\n", what.c_str());
    };
    const auto store = platform::SettingsStore::OpenReadOnly(dataDir / game::kSettingsFile);
    // The first launch's set-up ran and the consent was given.
    for (const char* key : {game::PrefsHandler::firstPlayString, game::PrefsHandler::privacyPolicyString}) {
        // The default of 0 makes a key that was never written fail like a wrong value.
        if (store->GetInt(key, 0) != 1) Mismatch(std::string(key) + " is not 1 after the first launch");
    }
    // Every mode open, the Fight Club's included.
    int open = 0;
    for (int mode = 0; mode <= table.FightClubMode(); ++mode) {
        if (store->GetInt(game::PrefsHandler::modeString + std::to_string(mode), 0) == 0)
            Mismatch("mode " + std::to_string(mode) + " is not open");
        else
            ++open;
    }
    // Each year's unlock count: one more than the levels finished in order, at most the year's levels.
    std::vector<int> unlocks(static_cast<std::size_t>(table.ModeCount()), 1);
    for (int mode = 0; mode < table.ModeCount(); ++mode) {
        int finished = 0;
        // A skipped level counts as finished too, since the skip also opens the next level.
        for (const Play& p : plays) finished += !p.fightClub && p.mode == mode ? 1 : 0;
        // In a year of 5 levels, 3 plays want min(4, 5) = 4, and all 5 want min(6, 5) = 5.
        const int want = std::min(finished + 1, table.LevelCount(mode));
        const std::string key = "mode" + std::to_string(mode) + "_UnlockLevel";
        const int got = store->GetInt(key, 1);
        // Keeps the stored count, not the wanted one, so a wrong count is not reported again
        // through the achievements.
        unlocks[static_cast<std::size_t>(mode)] = got;
        if (got != want) Mismatch(key + " is " + std::to_string(got) + ", not " + std::to_string(want));
    }
    // The balances: the first menu's, plus every reward shown, plus what the levels took or gave.
    Balance want = seen.firstMenu;
    Balance shown, inLevel;
    for (const Played& d : played) {
        shown.coins += d.shown.coins;
        shown.trophies += d.shown.trophies;
        // Negative when the level took more than it gave. The reward is left out here because it
        // is already summed in `shown`.
        inLevel.coins += d.beforeReward.coins - d.atStart.coins;
        inLevel.trophies += d.beforeReward.trophies - d.atStart.trophies;
    }
    // With 1000 at the first menu, 200 shown and -50 in levels, the store must hold 1150.
    want.coins += shown.coins + inLevel.coins;
    want.trophies += shown.trophies + inLevel.trophies;
    const Balance got{store->GetInt(game::PrefsHandler::coins, 1000),
                      store->GetInt(game::PrefsHandler::trophies, 0)};
    if (got.coins != want.coins)
        Mismatch("the store holds " + std::to_string(got.coins) + " coins, not " +
                 std::to_string(want.coins));
    if (got.trophies != want.trophies)
        Mismatch("the store holds " + std::to_string(got.trophies) + " trophies, not " +
                 std::to_string(want.trophies));
    // Achievements: reached exactly when their year's unlock count (or, for the outfit one, the
    // outfit items owned beyond the first of each category) is past their value; none claimed.
    int reached = 0;
    int newOutfitItems = 0;
    for (const char* category : {game::PrefsHandler::playerPentNo, game::PrefsHandler::playerShirtNo,
                                 game::PrefsHandler::playerHairsNo, game::PrefsHandler::playerFeetNo}) {
        // Starts at 1 to leave out each category's first item, and includes the last index looked
        // at.
        for (int i = 1; i <= game::AchievementsScript::kOutfitItemsLooked; ++i)
            newOutfitItems += store->GetInt(category + std::to_string(i), 0) != 0 ? 1 : 0;
    }
    // With an empty list the loop below would check nothing and pass, so this is a mismatch in
    // itself.
    if (seen.achievements.empty()) Mismatch("the achievements screen lists no achievement");
    for (int n = 0; n < static_cast<int>(seen.achievements.size()); ++n) {
        const auto& a = seen.achievements[static_cast<std::size_t>(n)];
        const int mode = game::AchievementsScript::ModeOfAchievement(n);
        // The comparison is strict: a value of 3 needs an unlock count of 4. The mode is tested
        // first, so a mode beyond the years is never used as an index and its achievement is
        // expected unreached.
        const bool wanted = a.achievementType == game::AchievementType::UnlockLevels
                                ? mode < static_cast<int>(unlocks.size()) &&
                                      a.achievementValue < unlocks[static_cast<std::size_t>(mode)]
                                : a.achievementValue < newOutfitItems;
        const bool is =
            store->GetInt(game::PrefsHandler::unlockAchievementString + std::to_string(n), 0) == 1;
        if (is != wanted)
            Mismatch("achievement " + std::to_string(n) +
                     (wanted ? " is not reached" : " is reached too early"));
        reached += is ? 1 : 0;
    }
    // The analytics file: each play's start, then its complete (or the skipped level's fail), once.
    std::vector<Progression> wantEvents, gotEvents;
    for (const Play& p : plays) {
        wantEvents.push_back({static_cast<int>(platform::Analytics::Progression::Start), p.label});
        wantEvents.push_back({static_cast<int>(p.skip ? platform::Analytics::Progression::Fail
                                                      : platform::Analytics::Progression::Complete),
                              p.label});
    }
    std::ifstream in(dataDir / game::kAnalyticsFile);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, bad text gives a discarded value, so one broken line is reported
        // and reading goes on. A blank line is reported as well.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            Mismatch("the analytics file holds a line that is not JSON: " + line.substr(0, 80));
            continue;
        }
        if (j.value("kind", "") != "progression") continue;
        const std::string name = j.value("name", "");
        // Progression events with other names are left out of the comparison, so each play's label
        // must start with this prefix to be matched.
        if (name.starts_with("Mode ")) gotEvents.push_back({j.value("status", 0), name});
    }
    // Runs to the longer list, so both missing and surplus events are found.
    for (std::size_t i = 0; i < std::max(wantEvents.size(), gotEvents.size()); ++i) {
        if (i < wantEvents.size() && i < gotEvents.size() && wantEvents[i] == gotEvents[i]) continue;
        Mismatch("analytics event " + std::to_string(i + 1) + " is " +
                 (i < gotEvents.size() ? "\"" + Describe(gotEvents[i]) + "\"" : "missing") + ", not " +
                 (i < wantEvents.size() ? "\"" + Describe(wantEvents[i]) + "\"" : "none"));
        // Only the first difference is reported, because one lost event shifts all that follow. If
        // the complete of the first play is missing, event 2 is named and the rest are not.
        break;
    }
    std::fprintf(rows, "modes open: %d of %d; unlock counts:", open, table.FightClubMode() + 1);
    for (int u : unlocks) std::fprintf(rows, " %d", u);
    // The signed format lets the line read as a sum, as in 1150 = 1000 + 200 - 50.
    std::fprintf(rows, "\ncoins: %d = %d at the first menu + %d shown on end screens %+d in levels\n",
                 got.coins, seen.firstMenu.coins, shown.coins, inLevel.coins);
    std::fprintf(rows, "trophies: %d = %d at the first menu + %d shown on end screens %+d in levels\n",
                 got.trophies, seen.firstMenu.trophies, shown.trophies, inLevel.trophies);
    std::fprintf(rows, "achievements reached: %d of %zu\n", reached, seen.achievements.size());
    std::fprintf(rows, "analytics: %zu progression events of %zu plays\n", gotEvents.size(), plays.size());
    std::fprintf(rows, "speed: %.1f game s in %.1f wall s: %.0f game s per wall s\n", seen.gameSeconds,
                 seen.wallSeconds, seen.wallSeconds > 0 ? seen.gameSeconds / seen.wallSeconds : 0.0);
    return mismatches;
}

}  // namespace campus
