// What the whole-game run and the verify report rest on: which path a level's walkthrough gives the
// whole game, the stored values a path starts from, the pictures' report page and verify's table.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "Content.h"
#include "PlaySession.h"
#include "Shots.h"
#include "Walkthrough.h"
#include "WholeGame.h"
#include "WholeGamePlan.h"
#include "game/Game.h"
#include "progress/PrefsHandler.h"
#include "store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using campus::Walkthrough;

TEST(WholeGamePath, TheNamedPathElseTheFirstThatCompletes) {
    const struct {
        const char* what;
        const char* text;
        const char* wanted;  // null: none
    } cases[] = {
        {"named", R"({"wholeGame": "b", "paths": [{"name": "a", "expect": "complete", "steps": [{"wait": 1}]},
                                                   {"name": "b", "expect": "complete", "steps": [{"wait": 1}]}]})",
         "b"},
        {"a failing path first", R"({"paths": [{"name": "a", "expect": "fail", "steps": [{"wait": 1}]},
                                               {"name": "b", "expect": "complete", "steps": [{"wait": 1}]},
                                               {"name": "c", "expect": "complete", "steps": [{"wait": 1}]}]})",
         "b"},
        {"nothing completes", R"({"paths": [{"name": "a", "expect": "fail", "steps": [{"wait": 1}]}]})",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Walkthrough w = Walkthrough::Parse(c.text, "w.json");
        const campus::WalkPath* p = w.WholeGamePath();
        if (!c.wanted) {
            EXPECT_EQ(p, nullptr);
        } else {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->name, c.wanted);
        }
    }
}

// The plan follows the level table: a year ends at its first level without a walkthrough, the first
// play doubles, the first later level with a failing path and a next level in its year is skipped
// (and that next level comes from the skip), and the Fight Club's second variant comes from the first.
TEST(WholeGamePlan, FollowsTheTableWithOneDoublingAndOneSkip) {
    campus::TempFolder content;
    fs::create_directories(content.path() / "w");
    const std::string completes =
        R"({"paths": [{"name": "c", "expect": "complete", "steps": [{"wait": 1}]}]})";
    const std::string alsoFails = R"({"paths": [{"name": "c", "expect": "complete", "steps": [{"wait": 1}]},
                                                {"name": "f", "expect": "fail", "steps": [{"wait": 1}]}]})";
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"done.json", completes}, {"fails.json", alsoFails}})
        std::ofstream(content.path() / "w" / name) << text;
    const auto level = [](const char* walk, const char* file = "levels/x.json") {
        game::LevelEntry e;
        e.file.path = file;
        e.walkthrough.path = walk;
        return e;
    };
    campus::LevelTable table;
    table.manifests = {"levels/m0.json", "levels/m1.json"};
    // Freshman 2 fails but is its year's last playable level: its skip would leave the year.
    table.modes = {
        {level("w/done.json"), level("w/fails.json"), level(""), level("w/done.json")},
        {level("w/done.json"), level("w/fails.json"), level("w/done.json"), level("w/done.json", "")}};
    table.fightClub = {level("w/done.json", ""), level("w/done.json", "")};
    campus::WholeGameResult result;
    const std::vector<campus::Play> plays = campus::PlanWholeGame(table, content.path(), result);
    EXPECT_TRUE(result.mismatches.empty());
    EXPECT_EQ(result.notAuthored, (std::vector<std::string>{"Freshman 3", "Freshman 4", "Sophomore 4"}));
    std::vector<std::string> got;
    for (const campus::Play& p : plays)
        got.push_back(p.label + (p.doubleReward ? " doubled" : "") +
                      (p.skip ? " skipped:" + p.path->name : "") + (p.viaMenu ? "" : " direct"));
    EXPECT_EQ(got, (std::vector<std::string>{"Mode Freshman Level 1 doubled", "Mode Freshman Level 2",
                                             "Mode Sophomore Level 1", "Mode Sophomore Level 2 skipped:f",
                                             "Mode Sophomore Level 3 direct", "Mode FightClub Level 1",
                                             "Mode FightClub Level 2 direct"}));
}

// A path written for a player who came through the game starts from the stored values it gives:
// here the opening already seen, so the level's own start comes first.
TEST(WholeGamePath, GivenValuesAreInTheStoreBeforeTheLevelStarts) {
    const Walkthrough w = Walkthrough::Parse(R"({"paths": [{"name": "p", "expect": "complete",
        "given": {"StartingCutScene": 1, "Coins": 4321},
        "steps": [{"expectLog": "GameStart", "timeout": 20}]}]})",
                                             "w.json");
    campus::TempFolder data;
    campus::SessionConfig config;
    config.contentDir = CAMPUS_CONTENT_DIR;
    config.dataDir = data.path();
    config.mode = 0;
    config.level = 2;
    config.path = &w.paths[0];
    config.maxSeconds = 30;
    std::ostringstream out;
    campus::PlaySession(config, out);
    // The game's opening (a cut scene) never plays; the level starts.
    EXPECT_EQ(out.str().find("CutSceneEnds"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("GameStart"), std::string::npos) << out.str();
    const auto store = platform::SettingsStore::OpenReadOnly(data.path() / "settings.db");
    EXPECT_EQ(store->GetInt("Coins"), 4321);
}

// The report shows each run's first and last pictures inline, with its title and result escaped.
TEST(ShotsReport, EachRunWithItsFirstAndLastPicture) {
    campus::TempFolder dir;
    fs::create_directories(dir.path() / "a, b");
    fs::create_directories(dir.path() / "b");
    for (const char* name : {"shot_000.png", "shot_001.png", "shot_002.png", "index.html"})
        std::ofstream(dir.path() / "a, b" / name) << "x";
    campus::WriteShotsReport(dir.path(), {{"a, b", "Freshman 1 <first>", "complete", true},
                                          {"b", "Freshman 2", "fail (expected complete)", false}});
    std::ifstream in(dir.path() / "index.html");
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Folder names are links: the space and the comma are escaped.
    EXPECT_NE(page.find("<img src=\"a%2C%20b/shot_000.png\""), std::string::npos) << page;
    EXPECT_NE(page.find("<img src=\"a%2C%20b/shot_002.png\""), std::string::npos) << page;
    EXPECT_EQ(page.find("shot_001.png"), std::string::npos) << page;
    EXPECT_NE(page.find("Freshman 1 &lt;first&gt;"), std::string::npos) << page;
    EXPECT_NE(page.find("class=\"bad\">fail (expected complete)"), std::string::npos) << page;
    EXPECT_NE(page.find("<a href=\"b/index.html\">"), std::string::npos) << page;
    EXPECT_NE(page.find("no pictures"), std::string::npos) << page;
}

// `campus verify` as CI runs it: every authored path plays as its walkthrough says (the exit status),
// and every row of the table has its result where the header has it, however long a path's name.
// Run over a named data folder: each run has a fresh folder of its own in it.
TEST(VerifyTable, EveryPathPlaysAsWrittenAndTheColumnsLineUp) {
    campus::TempFolder data;
    FILE* pipe =
        popen((std::string(CAMPUS_EXE) + " verify --data-dir '" + data.path().string() + "'").c_str(), "r");
    ASSERT_TRUE(pipe);
    std::array<char, 512> buf{};
    std::string header, all;
    std::size_t resultAt = std::string::npos;
    int rows = 0, longNames = 0;
    while (fgets(buf.data(), buf.size(), pipe)) {
        const std::string line = buf.data();
        all += line;
        if (header.empty()) {
            header = line;
            resultAt = header.find("result");
            continue;
        }
        // A row starts with its mode (a number, or "menu"); a failed run's own report follows its row.
        std::istringstream fields(line);
        std::string mode, level;
        fields >> mode >> level;
        const bool row =
            mode == "menu" || (!mode.empty() && mode.find_first_not_of("0123456789") == std::string::npos);
        if (resultAt == std::string::npos || line.starts_with(" ") || !row) continue;
        ++rows;
        if (line.size() <= resultAt) {
            ADD_FAILURE() << "a row shorter than the header: " << line;
            continue;
        }
        EXPECT_NE(line[resultAt], ' ') << line;
        EXPECT_EQ(line[resultAt - 1], ' ') << line;
        // The path is the third column.
        const std::size_t pathAt = line.find_first_not_of(' ', line.find(level) + level.size());
        if (resultAt - pathAt > 11) ++longNames;
    }
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << all;
    ASSERT_NE(resultAt, std::string::npos) << header;
    EXPECT_GT(rows, 0);
    EXPECT_GT(longNames, 0) << "no path name longer than ten characters to line up";
    int stores = 0;
    for (const auto& run : std::filesystem::directory_iterator(data.path()))
        stores += std::filesystem::exists(run.path() / "settings.db") ? 1 : 0;
    EXPECT_EQ(stores, rows) << "every run plays in a folder of its own";
}

}  // namespace

namespace {

// The whole-game checks read back a store and an analytics file: a session that left both as its
// plays say passes, and each single fault is reported as its own mismatch, the only one.
TEST(WholeGameChecks, EachFaultOfTheStoreOrTheAnalyticsIsItsOwnMismatch) {
    campus::LevelTable table;
    table.manifests = {"levels/freshman.json"};
    table.modes = {{game::LevelEntry{}}};
    table.fightClub = {game::LevelEntry{}};
    std::vector<campus::Play> plays(2);
    plays[0].label = "Mode Freshman Level 1";
    plays[1].fightClub = true;
    plays[1].mode = table.FightClubMode();
    plays[1].label = "Mode FightClub Level 1";
    const std::vector<campus::Played> played(2);
    campus::SessionSeen seen;
    seen.firstMenu = {1000, 0};
    seen.achievements.resize(1);
    seen.achievements[0].achievementValue = 4;  // not reached with one level

    using Store = std::map<std::string, int>;
    const Store whole = {{game::PrefsHandler::firstPlayString, 1},
                         {game::PrefsHandler::privacyPolicyString, 1},
                         {"mode0", 1},
                         {"mode1", 1},
                         {"mode0_UnlockLevel", 1},
                         {"Coins", 1000}};
    const auto event = [](int status, const std::string& name) {
        return R"({"kind": "progression", "name": ")" + name + R"(", "status": )" + std::to_string(status) +
               "}";
    };
    const std::vector<std::string> events = {
        event(1, "Mode Freshman Level 1"), R"({"kind": "design", "name": "Coins"})",
        event(2, "Mode Freshman Level 1"), event(1, "Mode FightClub Level 1"),
        event(2, "Mode FightClub Level 1")};
    const struct {
        const char* what;
        std::function<void(Store&, std::vector<std::string>&)> fault;
        const char* mismatch;  // "" for none
    } cases[] = {
        {"none", [](Store&, std::vector<std::string>&) {}, ""},
        {"an end event missing", [](Store&, std::vector<std::string>& e) { e.pop_back(); },
         "analytics event 4 is missing, not \"complete Mode FightClub Level 1\""},
        {"an end event twice", [](Store&, std::vector<std::string>& e) { e.push_back(e.back()); },
         "analytics event 5 is \"complete Mode FightClub Level 1\", not none"},
        {"a fail for a complete",
         [&](Store&, std::vector<std::string>& e) { e[2] = event(3, "Mode Freshman Level 1"); },
         "analytics event 2 is \"fail Mode Freshman Level 1\", not \"complete Mode Freshman Level 1\""},
        {"the Fight Club mode closed", [](Store& s, std::vector<std::string>&) { s["mode1"] = 0; },
         "mode 1 is not open"},
        {"consent not stored",
         [](Store& s, std::vector<std::string>&) { s.erase(game::PrefsHandler::privacyPolicyString); },
         "PrivacyPolicy is not 1 after the first launch"},
        {"the first launch's set-up not run",
         [](Store& s, std::vector<std::string>&) { s.erase(game::PrefsHandler::firstPlayString); },
         "FirstPlay is not 1 after the first launch"},
        {"coins not paid", [](Store& s, std::vector<std::string>&) { s["Coins"] = 900; },
         "the store holds 900 coins, not 1000"},
        {"a year unlocked too far", [](Store& s, std::vector<std::string>&) { s["mode0_UnlockLevel"] = 2; },
         "mode0_UnlockLevel is 2, not 1"},
        {"an achievement reached too early",
         [](Store& s, std::vector<std::string>&) { s["unlockAchievement0"] = 1; },
         "achievement 0 is reached too early"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        campus::TempFolder data;
        Store store = whole;
        std::vector<std::string> lines = events;
        c.fault(store, lines);
        {
            auto file = platform::SettingsStore::OpenFile(data.path() / game::kSettingsFile);
            for (const auto& [key, value] : store) ASSERT_TRUE(file->SetInt(key, value));
        }
        std::ofstream out(data.path() / game::kAnalyticsFile);
        for (const std::string& l : lines) out << l << "\n";
        out.close();
        std::FILE* rows = std::tmpfile();
        ASSERT_NE(rows, nullptr);
        const std::vector<std::string> mismatches =
            campus::CheckWholeGame(table, data.path(), plays, played, seen, rows);
        std::fclose(rows);
        if (*c.mismatch == '\0') {
            EXPECT_TRUE(mismatches.empty()) << mismatches.front();
        } else {
            ASSERT_EQ(mismatches.size(), 1u) << (mismatches.empty() ? "none" : mismatches.front() + " ...");
            EXPECT_EQ(mismatches[0], c.mismatch);
        }
    }
}

}  // namespace
