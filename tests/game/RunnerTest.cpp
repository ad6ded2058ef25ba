// The runner playing the authored content as a player would: the real scenes, the bot, the store
// file it leaves behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Content.h"
#include "DataFolder.h"
#include "PlaySession.h"
#include "Walkthrough.h"
#include "store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using campus::PlaySession;
using campus::SessionConfig;
using campus::SessionResult;
using campus::TempFolder;
using campus::Walkthrough;

// Shared by the whole file. A test that needs altered content changes a copy made by
// BrokenContent, not this folder.
const fs::path kContent = CAMPUS_CONTENT_DIR;

// Mode and level count from zero, so (0, 0) is the first level of the first mode. The level table
// gives the walkthrough's file and Load parses it; a level without one makes WalkthroughFile
// throw, which fails the calling test. The result is held by value, and callers keep it in a local
// because the path pointers they hand to Play point into it.
Walkthrough WalkthroughOf(int mode, int level) {
    return Walkthrough::Load(
        campus::WalkthroughFile(kContent, campus::ReadLevelTable(kContent), mode, level));
}

// Plays one level with the settings most of these tests share. The config holds the path as a bare
// pointer, so the walkthrough behind it has to live until PlaySession returns. A null path is
// allowed and means that no walkthrough is followed.
SessionResult Play(const fs::path& content, const fs::path& data, int mode, int level,
                   const campus::WalkPath* path, std::ostringstream& out) {
    SessionConfig config;
    config.contentDir = content;
    config.dataDir = data;
    config.mode = mode;
    config.level = level;
    config.path = path;
    // A limit on the run, so that a walkthrough that gets stuck ends in a failed assertion with
    // its log instead of holding up the test.
    config.maxSeconds = 300;
    return PlaySession(config, out);
}

// Reads back the store that a finished session left in its data folder. Values are kept as text,
// so the tests compare numbers with strings such as "1800". The ordered map lets two whole stores
// be compared with ==.
std::map<std::string, std::string> Prefs(const fs::path& data) {
    std::map<std::string, std::string> out;
    for (const auto& e : platform::SettingsStore::OpenFile(data / "settings.db")->Entries())
        out[e.key] = e.text;
    return out;
}

// Follows the first path of the walkthrough, then checks what is left behind in three places: the
// settings store, the printed log and the analytics file.
TEST(Runner, FirstLevelPlayedToTheEndLeavesProgressAndRewardInTheStore) {
    TempFolder data;
    const Walkthrough w = WalkthroughOf(0, 0);
    std::ostringstream out;
    const SessionResult r = Play(kContent, data.path(), 0, 0, &w.paths.front(), out);
    // An assertion that stops the test, because the balances below mean nothing after a run that
    // did not complete. The log is printed with it, since it shows how far the player got.
    ASSERT_EQ(r.end, SessionResult::End::Complete) << r.message << "\n" << out.str();

    const auto prefs = Prefs(data.path());
    // 1000 to start, 200 paid at the bookshop, 1000 from the completion screen.
    EXPECT_EQ(prefs.at("Coins"), "1800");
    // The same 10 that the completion line in the log below announces as trophies.
    EXPECT_EQ(prefs.at("Pacifier"), "10");
    EXPECT_EQ(prefs.at("currentMode"), "0");
    // Level index 0 was played, so the current level has moved on to index 1. The unlock value
    // under the next key is 2, so the two keys do not hold the same number and cannot stand in for
    // each other.
    EXPECT_EQ(prefs.at("currentLevel"), "1");
    EXPECT_EQ(prefs.at("mode0_UnlockLevel"), "2");
    // The player saw the level through.
    const std::string seen = out.str();
    // The "] " in front ties the match to the end of the log line's bracketed prefix, so the
    // message has to begin with this text and not merely contain it.
    EXPECT_NE(seen.find("] Task: 去教学楼找到你的教室"), std::string::npos);
    EXPECT_NE(seen.find("] Completion screen shown: reward 1000 coins, 10 trophies"), std::string::npos);
    // Reads the whole file in one expression and closes it again. If the session wrote no file,
    // the string is empty and the search below fails, so no separate check for existence is
    // needed.
    const std::string analytics = [&] {
        std::ifstream in(data.path() / "analytics.jsonl");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // The quotes are part of the search: the closing one keeps "Level 10" from passing for "Level
    // 1".
    EXPECT_NE(analytics.find("\"Mode Freshman Level 1\""), std::string::npos);
}

// Plays one path twice with different ad outcomes. The plain run ends at 1000 - 200 + 1000 = 1800;
// a watched video pays the 1000 reward once more, which gives 2800, and a video that is not ready
// leaves 1800.
TEST(Runner, DoublingTheRewardPaysOnlyWhenTheVideoIsWatched) {
    const Walkthrough w = WalkthroughOf(0, 0);
    // The pointer leads into w, so w has to stay alive and unchanged while the cases use it.
    const campus::WalkPath* doubling = w.Find(std::string("double"));
    ASSERT_NE(doubling, nullptr);
    // Without a video the player is told so, and the screen and the balance stay as they were.
    campus::WalkPath refused = *doubling;
    // Takes off the two last steps of the authored path, which belong to the outcome with a video,
    // and puts one expected log line in their place. The count is tied to how the "double" path
    // ends: if steps are added or removed there, this number has to follow. The path needs at
    // least two steps, as the subtraction is unsigned.
    refused.steps.resize(refused.steps.size() - 2);
    campus::WalkStep toast;
    toast.kind = campus::WalkStep::Kind::ExpectLog;
    toast.target = "Toast: Video ad not available at this time";
    toast.seconds = 5;
    refused.steps.push_back(toast);

    using Outcome = platform::AdOutcome;
    // Both paths are borrowed: one belongs to the walkthrough, the other is the local copy above.
    struct Case {
        const campus::WalkPath* path;
        Outcome outcome;
        const char* coins;
    } cases[] = {{doubling, Outcome::Earned, "2800"}, {&refused, Outcome::NotReady, "1800"}};
    for (const auto& c : cases) {
        // A new folder for each case, so both start from 1000 coins. In a shared folder the second
        // run would begin with the first one's balance and progress.
        TempFolder data;
        // The config is filled in here because Play has no parameter for the ad outcome. The time
        // limit is left at its default.
        SessionConfig config;
        config.contentDir = kContent;
        config.dataDir = data.path();
        config.mode = 0;
        config.level = 0;
        config.path = c.path;
        config.adOutcome = c.outcome;
        std::ostringstream out;
        const SessionResult r = PlaySession(config, out);
        ASSERT_EQ(r.end, SessionResult::End::Complete) << r.message << "\n" << out.str();
        EXPECT_EQ(Prefs(data.path()).at("Coins"), c.coins);
    }
}

// Plays a losing path twice and asks for the same log and the same stored values, character for
// character. Anything that varies between runs, such as the time of day or an unseeded random
// number, breaks this as soon as it reaches the log or the store.
TEST(Runner, SameInputsPlayTheSameWay) {
    const Walkthrough w = WalkthroughOf(0, 1);
    const campus::WalkPath* path = w.Find(std::string("timeout"));
    ASSERT_NE(path, nullptr);
    std::string firstLog;
    std::map<std::string, std::string> firstPrefs;
    for (int run = 0; run < 2; ++run) {
        // Made inside the loop so that the second run is a first launch too; progress kept from
        // the first would change both the log and the store.
        TempFolder data;
        std::ostringstream out;
        const SessionResult r = Play(kContent, data.path(), 0, 1, path, out);
        ASSERT_EQ(r.end, SessionResult::End::Failed) << r.message << "\n" << out.str();
        // The first run has nothing to be compared with and sets the expectation for the second.
        if (run == 0) {
            firstLog = out.str();
            firstPrefs = Prefs(data.path());
        } else {
            EXPECT_EQ(out.str(), firstLog);
            EXPECT_EQ(Prefs(data.path()), firstPrefs);
        }
    }
}

// A copy of the content with one file changed.
class BrokenContent {
  public:
    // Copies the whole content folder and replaces the first occurrence of `from` in one file;
    // later occurrences stay as they are. The check is an EXPECT because the ASSERT macros cannot
    // be used in a constructor. When `from` is not there, the failure is recorded and replace then
    // throws std::out_of_range, so the test ends rather than playing unchanged content.
    BrokenContent(const std::string& file, const std::string& from, const std::string& to) {
        fs::copy(kContent, dir_.path() / "content", fs::copy_options::recursive);
        const fs::path target = dir_.path() / "content" / file;
        std::ifstream in(target);
        // The text has to be read in full before the file is opened for writing below, since
        // opening it there empties it.
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the changed file is complete before the constructor returns.
        std::ofstream(target) << text;
    }
    fs::path path() const { return dir_.path() / "content"; }

  private:
    TempFolder dir_;
};

// Each case renames one reference so that it no longer matches its target, while the JSON itself
// stays well formed. The fault can therefore be found only by checking names against each other,
// not by parsing.
TEST(Runner, BrokenContentIsReportedWithTheFileAndThePlace) {
    struct Case {
        std::string file, from, to, wantInMessage;
    } cases[] = {
        {"levels/freshman_1.json", "\"DeductMoney\"", "\"DeductMoneyTwice\"", "levels/freshman_1.json"},
        {"prefabs/hud.json", "\"PauseBtnClick\"", "\"PauseButtonClick\"", "PauseButtonClick"},
        {"scenes/gameplay.json", "\"HUD/Timer\"", "\"HUD/Clock\"", "HUD/Clock"},
    };
    for (const auto& c : cases) {
        BrokenContent content(c.file, c.from, c.to);
        TempFolder data;
        std::ostringstream out;
        // No walkthrough is needed, because the run is expected to end on the content fault. That
        // fault comes back as a result with a message, not as an exception as in the data folder
        // and walkthrough tests below.
        const SessionResult r = Play(content.path(), data.path(), 0, 0, nullptr, out);
        EXPECT_EQ(r.end, SessionResult::End::BadContent) << c.file;
        EXPECT_NE(r.message.find(c.wantInMessage), std::string::npos) << r.message;
        EXPECT_NE(r.message.find('/'), std::string::npos) << "names the JSON location: " << r.message;
    }
}

TEST(Runner, UnusableDataFolderIsAClearError) {
    TempFolder dir;
    const fs::path file = dir.path() / "not-a-folder";
    // Puts a regular file where the folder should be. The temporary stream closes at once, so the
    // file exists by the time Resolve looks at it.
    std::ofstream(file) << "x";
    try {
        campus::DataFolder::Resolve(file.string());
        // FAIL records the failure and returns from the test; by default it does not throw, so the
        // handler below sees exceptions from Resolve alone.
        FAIL() << "a file is no data folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

// Goes through Load and a file on disk, where the tests below mostly hand text to Parse. The
// wanted text is the file name, a colon and the JSON place: first path, first step. It is searched
// for inside the message, so the temporary folder in front of the name does not matter.
TEST(Runner, WalkthroughFaultsNameTheFileAndStep) {
    TempFolder dir;
    const fs::path file = dir.path() / "mode0_level1.json";
    std::ofstream(file) << R"({"paths":[{"name":"p","expect":"complete","steps":[{"fly":"x"}]}]})";
    try {
        Walkthrough::Load(file);
        FAIL() << "an unknown step is an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("mode0_level1.json:/paths/0/steps/0"), std::string::npos)
            << e.what();
    }
}

// Walkthroughs go through the content's JSON reader and say where a fault is.
TEST(Walkthrough, FaultsNameTheFileAndThePlace) {
    // As many closing brackets as opening ones, so the text is valid JSON and depth is its one
    // fault.
    const std::string deep = std::string(70, '[') + std::string(70, ']');
    // Sequences each using the next, 65 of them.
    std::string chain = R"({"sequences": {)";
    // Writes s0 to s64, each using the next. The path's use of s0 is the first use, s0's use of s1
    // the second, and so on, so s63's use of s64 is the 65th. That is one past the limit of 64 and
    // is the place the message has to name.
    for (int i = 0; i < 65; ++i)
        chain += "\"s" + std::to_string(i) + R"(": [{"use": "s)" + std::to_string(i + 1) + "\"}], ";
    // The last sequence holds a plain step, so the chain has no circle and no unknown name that
    // could be reported in place of its depth.
    chain +=
        R"("s65": [{"wait": 1}]}, "paths": [{"name": "p", "expect": "fail", "steps": [{"use": "s0"}]}]})";
    // Each text has one fault, and `wanted` gives the place where it should be noticed. For a
    // circle that is the use that closes it: a uses b, and b's second step uses a again, so the
    // place is /sequences/b/1/use. Numbers are chosen to pass one type and break the next: 1e300
    // fits a double but not a float, and 3000000000 is a whole number above the int limit of
    // 2147483647.
    const struct {
        const char* what;
        std::string text, wanted;
    } cases[] = {
        {"null", "null", "w.json: a walkthrough is an object"},
        {"a key twice", R"({"paths": [], "paths": []})",
         "w.json: /paths: the key \"paths\" is written twice"},
        {"too deep", R"({"paths": )" + deep + "}", "nesting deeper than"},
        {"a key walkthroughs no longer take", R"({"mode": 0, "paths": []})", "w.json:/mode: unknown key"},
        {"no path", R"({"paths": []})", "w.json:/paths: expected an array of one path or more"},
        {"a misspelt step key",
         R"({"paths": [{"name": "p", "expect": "complete", "steps": [{"wait": 1, "timeuot": 2}]}]})",
         "w.json:/paths/0/steps/0/timeuot: unknown key"},
        {"a wait past any run",
         R"({"paths": [{"name": "p", "expect": "complete", "steps": [{"wait": 1e308}]}]})",
         "w.json:/paths/0/steps/0/wait: takes seconds, from 0 to 3600"},
        {"a value past float",
         R"({"paths": [{"name": "p", "expect": "complete", "steps": [{"hold": "Vertical", "value": 1e300}]}]})",
         "w.json:/paths/0/steps/0/value: takes a number within float range"},
        {"two things in one step",
         R"({"paths": [{"name": "p", "expect": "complete", "steps": [{"walkTo": "A", "click": "B"}]}]})",
         "w.json:/paths/0/steps/0: one step does one thing"},
        {"an unknown sequence",
         R"({"sequences": {"in": []}, "paths": [{"name": "p", "expect": "fail", "steps": [{"use": "out"}]}]})",
         "w.json:/paths/0/steps/0/use: no sequence \"out\" (the file has: in)"},
        {"sequences in a circle",
         R"({"sequences": {"a": [{"use": "b"}], "b": [{"wait": 1}, {"use": "a"}]},
             "paths": [{"name": "p", "expect": "fail", "steps": [{"use": "a"}]}]})",
         "w.json:/sequences/b/1/use: the sequences use each other in a circle: a -> b -> a"},
        {"a runaway chain of sequences", chain,
         "w.json:/sequences/s63/0/use: sequences nest deeper than 64 uses (s0 -> ... -> s64)"},
        {"a path with no steps", R"({"paths": [{"name": "p", "expect": "complete", "steps": []}]})",
         "w.json:/paths/0/steps: a path plays one step or more"},
        {"a path whose sequences hold no steps",
         R"({"sequences": {"a": []}, "paths": [{"name": "p", "expect": "complete", "steps": [{"use": "a"}]}]})",
         "w.json:/paths/0/steps: a path plays one step or more"},
        {"a use with more", R"({"sequences": {"a": []},
             "paths": [{"name": "p", "expect": "fail", "steps": [{"use": "a", "timeout": 3}]}]})",
         "w.json:/paths/0/steps/0: a {\"use\": ...} step takes no other key"},
        {"a drag with nowhere to go",
         R"({"paths": [{"name": "p", "expect": "complete", "steps": [{"drag": "Board/Piece"}]}]})",
         "w.json:/paths/0/steps/0: needs \"to\""},
        {"a drag offset that is no point",
         R"({"paths": [{"name": "p", "expect": "complete", "steps": [{"drag": "A", "to": "B", "offset": [1]}]}]})",
         "w.json:/paths/0/steps/0/offset: takes [x, y]"},
        {"an aim past the axis",
         R"({"paths": [{"name": "p", "expect": "complete", "steps": [{"aim": 2, "for": 1}]}]})",
         "w.json:/paths/0/steps/0/aim: takes an axis value from -1 to 1"},
        {"an aim held for no time",
         R"({"paths": [{"name": "p", "expect": "complete", "steps": [{"aim": 0.5}]}]})",
         "w.json:/paths/0/steps/0: an aim step needs \"for\""},
        {"two paths of one name", R"({"paths": [{"name": "p", "expect": "fail", "steps": [{"wait": 1}]},
                                                 {"name": "p", "expect": "fail", "steps": [{"wait": 1}]}]})",
         "w.json:/paths/1/name: a second path named \"p\""},
        {"a whole-game path that is not there",
         R"({"wholeGame": "q", "paths": [{"name": "p", "expect": "complete", "steps": [{"wait": 1}]}]})",
         "w.json:/wholeGame: no path named \"q\""},
        {"a whole-game path that fails",
         R"({"wholeGame": "p", "paths": [{"name": "p", "expect": "fail", "steps": [{"wait": 1}]}]})",
         "w.json:/wholeGame: names a path that does not expect \"complete\""},
        {"given values that are no object",
         R"({"paths": [{"name": "p", "expect": "complete", "steps": [{"wait": 1}], "given": [1]}]})",
         "w.json:/paths/0/given: takes {\"stored key\": whole number, ...}"},
        {"a given value past int",
         R"({"paths": [{"name": "p", "expect": "complete", "steps": [{"wait": 1}], "given": {"Coins": 3000000000}}]})",
         "w.json:/paths/0/given/Coins: takes a whole number within int range"},
        {"a path from a root the walkthrough does not name",
         R"({"paths": [{"name": "p", "expect": "complete", "steps": [{"walkTo": "./Step1/Zone"}]}]})",
         "w.json:/paths/0/steps/0: \"./Step1/Zone\" starts at the walkthrough's root, and the walkthrough "
         "names none"},
        {"a root that starts from itself",
         R"({"root": "./Level1", "paths": [{"name": "p", "expect": "complete", "steps": [{"wait": 1}]}]})",
         "w.json:/root: takes the path of the level's object from the scene's roots"},
        {"a given text",
         R"({"paths": [{"name": "p", "expect": "complete", "steps": [{"wait": 1}], "given": {"Coins": "9"}}]})",
         "w.json:/paths/0/given/Coins: takes a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Walkthrough::Parse(c.text, "w.json");
            // Records the failure without leaving the loop, so one accepted text does not hide the
            // results of the cases after it.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.wanted), std::string::npos) << e.what();
        }
    }
}

// Uses are replaced by the steps they stand for while parsing, so the player of a path never meets
// a "use". The three written steps become four: "start" gives a log line and, through "greet", a
// click; then come the wait and the click of "greet" again.
TEST(Walkthrough, AUsedSequenceStandsForItsStepsWhereverItIsUsed) {
    const Walkthrough w = Walkthrough::Parse(R"({
        "sequences": {"start": [{"expectLog": "GameStart"}, {"use": "greet"}], "greet": [{"click": "Hi"}]},
        "paths": [{"name": "p", "expect": "complete",
                   "steps": [{"use": "start"}, {"wait": 2}, {"use": "greet"}]}]})",
                                             "w.json");
    ASSERT_EQ(w.paths.size(), 1u);
    const auto& steps = w.paths[0].steps;
    using Kind = campus::WalkStep::Kind;
    // `where` names the step's own place and then the use directly above it, not the whole way up.
    // The first click was reached through "start", so it says sequences/start/1 and leaves out the
    // path's step 0.
    const struct {
        Kind kind;
        std::string target, where;
    } want[] = {{Kind::ExpectLog, "GameStart", "w.json:/sequences/start/0 (used at w.json:/paths/0/steps/0)"},
                {Kind::Click, "Hi", "w.json:/sequences/greet/0 (used at w.json:/sequences/start/1)"},
                {Kind::Wait, "", "w.json:/paths/0/steps/1"},
                {Kind::Click, "Hi", "w.json:/sequences/greet/0 (used at w.json:/paths/0/steps/2)"}};
    // Stops the test on a wrong count, since the loop indexes `want` by the number of parsed
    // steps.
    ASSERT_EQ(steps.size(), std::size(want));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].kind, want[i].kind);
        EXPECT_EQ(steps[i].target, want[i].target);
        EXPECT_EQ(steps[i].where, want[i].where);
    }
}

// A leading "./", or "." alone, is replaced by the walkthrough's root while parsing, so later code
// sees full scene paths. The input also holds values that merely look like such paths and have to
// come through unchanged.
TEST(Walkthrough, PathsFromTheRootAreTheLevelsOwnWhereverTheyAreWritten) {
    const Walkthrough w = Walkthrough::Parse(R"({"root": "Levels/Freshman/Level1",
        "sequences": {"board": [{"drag": "./Board/Piece0", "to": "./Board/Slot0"}, {"expectActive": "."}]},
        "paths": [{"name": "p", "expect": "complete", "steps": [
          {"walkTo": "./Step1/Zone"}, {"use": "board"}, {"mash": ["./Pump", "HUD/ActionBtn"], "text": "Done"},
          {"expectLog": "./not a path"}, {"expectText": "HUD/CurrentTask", "text": "./as written"}]}]})",
                                             "w.json");
    const auto& s = w.paths.at(0).steps;
    // One walk, two steps from the "board" sequence, one mash, one log line and one text make six.
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].target, "Levels/Freshman/Level1/Step1/Zone");
    EXPECT_EQ(s[1].target, "Levels/Freshman/Level1/Board/Piece0") << "in a sequence too";
    EXPECT_EQ(s[1].to, "Levels/Freshman/Level1/Board/Slot0");
    EXPECT_EQ(s[2].target, "Levels/Freshman/Level1") << "\".\" is the root itself";
    // A mash can name several objects and keeps them in `targets`; the root is applied to each
    // entry on its own, so full paths and root paths can be mixed.
    EXPECT_EQ(s[3].targets, (std::vector<std::string>{"Levels/Freshman/Level1/Pump", "HUD/ActionBtn"}));
    // An expected log line is kept in the same `target` field as an object path, so whether the
    // root applies has to depend on the kind of step and not on the field.
    EXPECT_EQ(s[4].target, "./not a path") << "a log line is no path";
    EXPECT_EQ(s[5].target, "HUD/CurrentTask") << "a path from the scene's roots stays";
    EXPECT_EQ(s[5].text, "./as written") << "an expected text is no path";
}

// Uses a table built by hand, so the outcome does not depend on which authored levels happen to be
// finished.
TEST(Walkthrough, OneForALevelWithoutAFileIsAnErrorNamingIt) {
    campus::LevelTable table;
    table.manifests = {"levels/freshman.json"};
    // Three states of a level: `built` has a level file and a walkthrough, `unbuilt` has a
    // walkthrough alone, and `bare` has neither.
    game::LevelEntry built, unbuilt, bare;
    built.file.path = "levels/freshman_1.json";
    built.walkthrough.path = "walkthroughs/freshman_1.json";
    unbuilt.walkthrough.path = "walkthroughs/freshman_2.json";
    table.modes = {{built, unbuilt, bare}};

    // The path in the table is relative to the content folder, and the result is joined to it.
    EXPECT_EQ(campus::WalkthroughFile(kContent, table, 0, 0), kContent / "walkthroughs/freshman_1.json");
    // A walkthrough without a level is blamed on the walkthrough file, and a level without a
    // walkthrough on the manifest entry, here /levels/2. Index 3 and mode 1 are each the first
    // value past the end of the table, so they have to be refused before anything is looked up
    // with them.
    const struct {
        int mode, level;
        const char* wanted;
    } cases[] = {{0, 1, "walkthroughs/freshman_2.json: walks mode 0 level index 1, which has no level file"},
                 {0, 2, "levels/freshman.json: /levels/2: the level has no walkthrough"},
                 {0, 3, "no mode 0 level index 3"},
                 {1, 0, "no mode 1 level index 0"}};
    for (const auto& c : cases) {
        try {
            campus::WalkthroughFile(kContent, table, c.mode, c.level);
            ADD_FAILURE() << c.mode << " " << c.level << " accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.wanted), std::string::npos) << e.what();
        }
    }
}

// The command line as typed: each bad value is a usage error (2) that says what is accepted.
TEST(RunnerArguments, BadValuesAreUsageErrorsWithTheAcceptedRange) {
    const campus::LevelTable table = campus::ReadLevelTable(kContent);
    // The ranges are computed from the content, so adding a mode or level does not break the test.
    // The upper bound is inclusive, hence the count minus one.
    const std::string modes = "0.." + std::to_string(table.PlayableModes() - 1);
    const std::string levels = "0.." + std::to_string(table.LevelCount(0) - 1);
    TempFolder dir;
    // Begins with a space because it is appended to the other arguments. The cases that really
    // play carry it, which keeps their progress in the temporary folder.
    const std::string data = " --data-dir '" + (dir.path() / "data").string() + "'";
    const std::string frames = "from 1 to 100 milliseconds";
    const std::string seconds = "more than 0 up to 3600 seconds";
    // The upper bound is 2^64 - 1, the largest unsigned 64-bit value. The table tries the number
    // one above it, which must be refused and not wrapped round to 0, and later accepts the bound
    // itself.
    const std::string seeds = "from 0 to 18446744073709551615";
    // `args` is shell text: '' passes an empty argument, and $(printf ...) is run by the shell to
    // produce raw bytes. The cases run from top to bottom in one shared data folder, so their
    // order matters to the last one.
    const struct {
        std::string args;
        int status;
        std::string wanted;
    } cases[] = {
        {"play --frame-ms nan", 2, frames},
        {"play --frame-ms inf", 2, frames},
        {"play --frame-ms 400", 2, frames},
        {"play --frame-ms 0.5", 2, frames},
        {"verify --frame-ms nan", 2, frames},
        {"verify --frame-ms 1000", 2, frames},
        {"play --max-seconds nan", 2, seconds},
        {"play --max-seconds 1e308", 2, seconds},
        {"play --max-seconds 0", 2, seconds},
        {"verify --max-seconds -inf", 2, seconds},
        {"play --seed -1", 2, seeds},
        {"play --seed 18446744073709551616", 2, seeds},
        {"play --seed ''", 2, seeds},
        {"play --seed 0x10", 2, seeds},
        {"play --seed ' 7'", 2, seeds},
        {"play --data-dir ''", 2, "takes a folder"},
        {"verify --data-dir ''", 2, "takes a folder"},
        {"prefs --data-dir ''", 2, "takes a folder"},
        {"play --device-memory 0", 2, "from 1 to 1048576 (megabytes)"},
        {"play --device-memory 1048577", 2, "from 1 to 1048576 (megabytes)"},
        {"play --device-memory 4e3", 2, "from 1 to 1048576 (megabytes)"},
        {"play --fps 0", 2, "from 1 to 1000 (frames per second)"},
        {"play --fps 1001", 2, "from 1 to 1000 (frames per second)"},
        {"play --today 2023-02-29", 2, "takes a date YYYY-MM-DD"},
        {"play --today 01-05-2024", 2, "takes a date YYYY-MM-DD"},
        {"play --device-model ''", 2, "1 to 64 printable characters"},
        // Bytes that are not printable UTF-8: a stray byte, an overlong form, a surrogate, a C1 control.
        {"play --max-seconds 1 --device-model \"$(printf 'A\\377')\"" + data, 2,
         "1 to 64 printable characters"},
        {"play --max-seconds 1 --device-model \"$(printf '\\300\\200')\"" + data, 2,
         "1 to 64 printable characters"},
        {"play --max-seconds 1 --device-model \"$(printf '\\355\\240\\200')\"" + data, 2,
         "1 to 64 printable characters"},
        {"play --max-seconds 1 --device-model \"$(printf 'A\\302\\205')\"" + data, 2,
         "1 to 64 printable characters"},
        // --mode and --level are decimal numbers, as typed.
        {"play --mode ''" + data, 2, "takes a whole decimal number"},
        {"play --mode 0x1" + data, 2, "takes a whole decimal number"},
        {"play --mode ' 0'" + data, 2, "takes a whole decimal number"},
        {"play --mode 0 --level 1.0" + data, 2, "takes a whole decimal number"},
        {"window --mode +1" + data, 2, "takes a whole decimal number"},
        // A file where the data folder belongs.
        {"prefs --data-dir '" + (dir.path() / "a-file").string() + "'", 2, "is not a folder"},
        {"play --autoplay --path nowhere" + data, 2, "the menu walkthrough has no path \"nowhere\""},
        {"play --mode " + std::to_string(table.PlayableModes()) + data, 2,
         "--mode takes a mode from " + modes},
        {"play --mode " + std::to_string(table.FightClubMode()) + " --level 2" + data, 2,
         "--level takes a Fight Club variant from 0..1"},
        {"play --mode -1" + data, 2, "--mode takes a mode from " + modes},
        {"play --mode 0 --level " + std::to_string(table.LevelCount(0)) + data, 2,
         "--level takes a level index of mode 0 from " + levels},
        // Without a mode or level the game starts at the splash, and a first launch waits at the consent.
        {"play --device-memory 1 --device-model '华为 Test Phone' --today 2024-02-29 --fps 1000 "
         "--max-seconds 3" +
             data,
         4, "Result: timeout"},
        // The edges themselves are accepted: this run plays, and stops at its time limit.
        {"play --mode 0 --level " + std::to_string(table.LevelCount(0) - 1) +
             " --seed 18446744073709551615 --frame-ms 100 --max-seconds 0.5" + data,
         4, "Result: timeout"},
        {"verify --every-level", 2, "--every-level requires --full"},
        {"verify --full --shots '" + dir.path().string() + "'", 2, "--shots excludes --full"},
        // The runs above have played in the folder: the whole game's sums need a first launch.
        {"verify --full" + data, 2, "verify --full starts from a fresh data folder"},
    };
    // Has to be written before the loop: the table holds just its path, and the case that names it
    // expects a file to be there.
    std::ofstream(dir.path() / "a-file") << "x";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const fs::path out = dir.path() / "out.txt";
        // Error output is sent to the same file, so a message is found whichever stream it was
        // printed on. Each command overwrites the file of the one before.
        const std::string command = std::string(CAMPUS_EXE) + " " + c.args + " >'" + out.string() + "' 2>&1";
        // On POSIX systems this returns a wait status, not the exit code, which is why the macros
        // below take it apart.
        const int raw = std::system(command.c_str());
        // The exit status has a meaning only after a normal exit; if the command was ended by a
        // signal there is none to compare.
        ASSERT_TRUE(WIFEXITED(raw));
        std::ifstream in(out);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << text;
        EXPECT_NE(text.find(c.wanted), std::string::npos) << text;
    }
}

// The help gives the content's own mode range.
TEST(RunnerArguments, HelpGivesTheModesOfTheContent) {
    const campus::LevelTable table = campus::ReadLevelTable(kContent);
    TempFolder dir;
    const fs::path out = dir.path() / "help.txt";
    // A raw status of 0 means a normal exit with code 0. Error output is not redirected here, so
    // the help has to be printed on standard output to be found below.
    ASSERT_EQ(std::system((std::string(CAMPUS_EXE) + " play --help >'" + out.string() + "'").c_str()), 0);
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("mode to play (0.." + std::to_string(table.PlayableModes() - 1) + ")"),
              std::string::npos)
        << text;
}

}  // namespace

// Numbers a walkthrough cannot use as a mode or level: each is a runtime_error naming the file, not
// a library exception, a truncated value or a value wrapped into range.
TEST(Runner, WalkthroughNumbersOutOfRangeNameTheFile) {
    // `seconds` is put into the JSON as written, so a case can hold a number no C++ double could
    // carry, or a quoted string. 1e999 fails before a step exists, so just the file name is asked
    // for. 1e300 is a valid double above the 3600 seconds allowed, -1 is below zero, and "2" is
    // text; these three must name the wait as well.
    const struct {
        const char* seconds;
        const char* wanted;  // in the message
    } cases[] = {
        {"1e999", "walk.json"},  // past a double: refused while parsing
        {"1e300", "/wait"},
        {"-1", "/wait"},
        {"\"2\"", "/wait"},
    };
    for (const auto& c : cases) {
        const std::string text =
            std::string(R"({"paths":[{"name":"p","expect":"complete","steps":[{"wait":)") + c.seconds +
            "}]}]}";
        try {
            Walkthrough::Parse(text, "walk.json");
            // Does not end the loop, so the remaining values are still tried; the value is printed
            // because no trace labels the cases here.
            ADD_FAILURE() << c.seconds << " was accepted";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("walk.json"), std::string::npos) << c.seconds << ": " << message;
            EXPECT_NE(message.find(c.wanted), std::string::npos) << c.seconds << ": " << message;
        }
    }
}
