/*
 * Builds the ordered list of plays for a whole-game run, in two passes over shared state. The
 * first pass walks the level table, the years and then the Fight Club, and appends a play for each
 * walkthrough that loads and has a completion path; gaps and faults go into the caller's result
 * instead. The second pass marks plays by their place in the finished list: the front one for the
 * doubled reward, a later one for the skip. A fault ends planning at once, so the list returned
 * then holds only the plays before it, with neither mark set.
 */
#include "WholeGamePlan.h"

#include "Content.h"
#include "WholeGame.h"
#include "progress/PrefsHandler.h"

namespace campus {

namespace {
// Levels are indexed from 0 but named from 1, so level 0 of a mode ends in "Level 1".
std::string LevelLabel(int mode, int level) {
    return "Mode " + game::PrefsHandler::GetModeName(mode) + " Level " + std::to_string(level + 1);
}
}  // namespace

std::vector<Play> PlanWholeGame(const LevelTable& table, const std::filesystem::path& content,
                                WholeGameResult& result) {
    std::vector<Play> plays;
    for (int mode = 0; mode < table.ModeCount(); ++mode) {
        for (int level = 0; level < table.LevelCount(mode); ++level) {
            const game::LevelEntry& entry = *table.At(mode, level);
            const std::string where = game::PrefsHandler::GetModeName(mode) + " " + std::to_string(level + 1);
            // With five levels and the gap at index 2, levels 3, 4 and 5 are listed and the first
            // two stay planned. The break leaves only this mode's loop, so the next mode is still
            // planned.
            if (entry.walkthrough.path.empty() || entry.file.path.empty()) {
                // The year cannot go on in order past a level nobody can play.
                for (int rest = level; rest < table.LevelCount(mode); ++rest)
                    result.notAuthored.push_back(game::PrefsHandler::GetModeName(mode) + " " +
                                                 std::to_string(rest + 1));
                break;
            }
            Play p;
            p.mode = mode;
            p.level = level;
            p.label = LevelLabel(mode, level);
            try {
                p.walk = std::make_shared<const Walkthrough>(
                    Walkthrough::Load(WalkthroughFile(content, table, mode, level), entry.walkthrough.path));
            } catch (const std::exception& e) {
                result.mismatches.push_back(where + ": " + e.what());
                return plays;
            }
            p.path = p.walk->WholeGamePath();
            if (!p.path) {
                result.mismatches.push_back(where + ": " + entry.walkthrough.path +
                                            " has no completion path");
                return plays;
            }
            plays.push_back(std::move(p));
        }
    }
    for (int variant = 0; variant < static_cast<int>(table.fightClub.size()); ++variant) {
        const game::LevelEntry& entry = table.fightClub[static_cast<std::size_t>(variant)];
        // Unlike a gap in a year, this passes over one variant and goes on to the next.
        if (entry.walkthrough.path.empty()) {
            result.notAuthored.push_back("FightClub " + std::to_string(variant + 1));
            continue;
        }
        Play p;
        p.fightClub = true;
        p.mode = table.FightClubMode();
        p.level = variant;
        p.label = "Mode FightClub Level " + std::to_string(variant + 1);
        try {
            p.walk = std::make_shared<const Walkthrough>(
                Walkthrough::Load(content / entry.walkthrough.path, entry.walkthrough.path));
        } catch (const std::exception& e) {
            result.mismatches.push_back("FightClub " + std::to_string(variant + 1) + ": " + e.what());
            return plays;
        }
        p.path = p.walk->WholeGamePath();
        if (!p.path) {
            result.mismatches.push_back("FightClub " + std::to_string(variant + 1) + ": no completion path");
            return plays;
        }
        // The second variant is reached from the first one's end screen, as its switch offers.
        p.viaMenu = plays.empty() || !plays.back().fightClub;
        // The push comes after viaMenu is set, because that test reads plays.back() as the
        // previous play.
        plays.push_back(std::move(p));
    }
    if (!plays.empty()) plays.front().doubleReward = true;
    // The skipped level loads the next one itself, so it needs a next level in the same year.
    for (std::size_t i = 1; i + 1 < plays.size(); ++i) {
        // Starting at 1 keeps the skip off the play with the doubled reward, and i + 1 stays in
        // range: with three plays only index 1 is tried.
        Play& p = plays[i];
        if (p.fightClub || plays[i + 1].fightClub || plays[i + 1].mode != p.mode) continue;
        const WalkPath* failing = nullptr;
        for (const WalkPath& path : p.walk->paths) {
            if (path.expect == "fail" && path.given.empty()) {
                failing = &path;
                break;
            }
        }
        if (!failing) continue;
        // The pointer refers into the walkthrough that p.walk keeps alive, so it holds even when
        // the Play itself is moved or copied.
        p.path = failing;
        p.skip = true;
        plays[i + 1].viaMenu = false;
        break;
    }
    return plays;
}

}  // namespace campus
