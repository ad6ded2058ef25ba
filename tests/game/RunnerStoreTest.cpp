// The runner over the player's data folder as it can be found: held by another game, a store that
// must be repaired whatever the arguments, a store that cannot be used, a write that fails in play,
// and no display for the window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "Content.h"
#include "DataFolderLock.h"
#include "FullDisk.h"
#include "PlaySession.h"
#include "Runner.h"
#include "Walkthrough.h"
#include "mission/SceneNames.h"
#include "screens/GameCompleteScript.h"
#include "store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using campus::TempFolder;

const fs::path kContent = CAMPUS_CONTENT_DIR;

struct CommandRun {
    int status = -1;
    std::string output;
};

// The real command line, bounded in wall time so that a hang is a failure rather than a stuck test.
CommandRun Campus(const std::string& args, const std::string& env = "") {
    TempFolder dir;
    const fs::path out = dir.path() / "out.txt";
    const std::string command =
        env + " timeout 60 " + std::string(CAMPUS_EXE) + " " + args + " >'" + out.string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(out);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(std::istreambuf_iterator<char>(in), {})};
}

std::string DataDir(const fs::path& dir) {
    return " --data-dir '" + dir.string() + "'";
}

TEST(RunnerDataFolder, ASecondGameIsToldWhichProcessHoldsTheFolder) {
    TempFolder data;
    {
        const campus::DataFolderLock held(data.path());
        EXPECT_THROW(campus::DataFolderLock{data.path()}, std::runtime_error);
        const std::string holder = "is in use by another game (process " + std::to_string(getpid()) + ")";
        for (const char* args : {"play --mode 0 --level 0 --max-seconds 0.1", "play --max-seconds 0.1",
                                 "play --mode 4 --max-seconds 0.1", "verify --full"}) {
            SCOPED_TRACE(args);
            const CommandRun r = Campus(args + DataDir(data.path()));
            EXPECT_EQ(r.status, campus::kExitUsage) << r.output;
            EXPECT_NE(r.output.find(holder), std::string::npos) << r.output;
        }
        EXPECT_FALSE(fs::exists(data.path() / "settings.db")) << "the second game must not open the store";
    }
    // Released with its holder: the folder plays again.
    const CommandRun r = Campus("play --mode 0 --level 0 --max-seconds 0.1" + DataDir(data.path()));
    EXPECT_EQ(r.status, campus::kExitTimeout) << r.output;
}

// The store is repaired by whichever open comes first; its notice reaches the player every time.
TEST(RunnerDataFolder, ARepairIsReportedWhateverTheArguments) {
    for (const char* args :
         {"play --mode 0 --level 0", "play --level 1", "play --mode 0", "play --mode 0 --level 0 --autoplay",
          "play --mode 4 --level 0", "play --mode 4", "play"}) {
        SCOPED_TRACE(args);
        TempFolder data;
        std::ofstream(data.path() / "settings.db") << std::string(4096, 'g');
        const CommandRun r = Campus(std::string(args) + " --max-seconds 0.1" + DataDir(data.path()));
        EXPECT_NE(r.output.find("is unreadable (file is not a database); moved it to"), std::string::npos)
            << r.output;
        EXPECT_TRUE(fs::exists(data.path() / "settings.db.corrupt-1"));
    }
}

TEST(RunnerDataFolder, AStoreThatCannotBeUsedStopsThePlayAndIsLeftAsItWas) {
    const struct {
        const char* name;
        void (*make)(const fs::path&);
        const char* said;
    } cases[] = {
        {"a FIFO", [](const fs::path& f) { mkfifo(f.c_str(), 0644); },
         "it is a FIFO (named pipe), not a file"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "it is a folder, not a file"},
    };
    for (const auto& c : cases) {
        for (const char* args : {"play --mode 0 --level 0 --max-seconds 0.1", "play --max-seconds 0.1",
                                 "play --mode 0 --level 0 --autoplay --max-seconds 0.1"}) {
            SCOPED_TRACE(std::string(c.name) + ": " + args);
            TempFolder data;
            c.make(data.path() / "settings.db");
            const CommandRun r = Campus(args + DataDir(data.path()));
            EXPECT_EQ(r.status, campus::kExitUsage) << r.output;
            EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
            EXPECT_FALSE(fs::exists(data.path() / "settings.db.corrupt-1"));
            // A run that reaches the game says the store is at fault, not the content.
            EXPECT_EQ(r.output.find("Result: bad-content"), std::string::npos) << r.output;
        }
    }
}

TEST(RunnerWindow, NoDisplaySaysSoAndPointsAtPlay) {
    TempFolder data;
    for (const std::string& args : {"window" + DataDir(data.path()), std::string()}) {
        SCOPED_TRACE("campus " + args);
        const CommandRun r =
            Campus(args, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME='" +
                             data.path().string() + "'");
        EXPECT_EQ(r.status, campus::kExitUsage) << r.output;
        EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("`campus play`"), std::string::npos) << r.output;
    }
}

TEST(RunnerDataFolder, AWriteThatFailsInPlayIsShownAndNoRewardIsClaimed) {
    const struct {
        const char* name;
        int mode, level;
        bool completes;  // false: the walk needs a purchase, which the wallet refuses when it cannot save
    } cases[] = {
        {"Freshman 4, a walk to the end", 0, 3, true},
        {"Freshman 1, the schoolbooks bought on the way", 0, 0, false},
    };
    const campus::LevelTable table = campus::ReadLevelTable(kContent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        const campus::Walkthrough walk =
            campus::Walkthrough::Load(campus::WalkthroughFile(kContent, table, c.mode, c.level));
        campus::SessionConfig config;
        config.contentDir = kContent;
        config.dataDir = data.path();
        config.mode = c.mode;
        config.level = c.level;
        config.path = &walk.paths.front();
        config.maxSeconds = 300;
        int status = 0;
        std::ostringstream out;
        {
            // Every write fails from the first frame on, as on a disk that filled up as the level began.
            testing_support::FullDisk full;
            config.afterFrame = [&full] { full.Fill(); };
            std::streambuf* const saved = std::cout.rdbuf(out.rdbuf());
            status = campus::PlayAndReport(config);
            std::cout.rdbuf(saved);
        }
        EXPECT_EQ(status, campus::kExitUnsaved) << out.str();
        EXPECT_NE(out.str().find("Result: unsaved"), std::string::npos) << out.str();
        // The completion screen says the reward was not saved instead of showing it.
        const std::string unsaved = "未能保存";
        EXPECT_EQ(out.str().find("Completion screen shown: reward " + unsaved + " coins, " + unsaved +
                                 " trophies") != std::string::npos,
                  c.completes)
            << out.str();
        EXPECT_EQ(out.str().find("Completion screen shown: reward 1"), std::string::npos) << out.str();
        const auto store = platform::SettingsStore::OpenFile(data.path() / "settings.db");
        EXPECT_FALSE(store->HasKey("Coins"));
        EXPECT_FALSE(store->HasKey("Pacifier"));
        EXPECT_FALSE(store->HasKey("mode0_UnlockLevel"));
    }
}

// A screen shown once per installation is passed over on a store that has seen it.
TEST(Walkthrough, AStepUsedUnlessStoredIsPassedOverOnAStoreThatHasSeenIt) {
    const campus::Walkthrough w = campus::Walkthrough::Parse(R"({
        "sequences": { "opening": [{ "click": "HUD/SkipBtn" }, { "expectLog": "CutSceneEnds" }] },
        "paths": [{ "name": "p", "expect": "complete", "steps": [
            { "use": "opening", "unlessStored": "StartingCutScene" }, { "expectLog": "GameStart" } ] }]
    })",
                                                             "w.json");
    const campus::WalkPath& path = w.paths.front();
    EXPECT_EQ(path.ForStore([](const std::string&) { return false; }).steps.size(), 3u);
    const campus::WalkPath seen =
        path.ForStore([](const std::string& key) { return key == "StartingCutScene"; });
    ASSERT_EQ(seen.steps.size(), 1u);
    EXPECT_EQ(seen.steps[0].target, "GameStart");
    EXPECT_THROW(
        campus::Walkthrough::Parse(R"({"sequences": {"s": []}, "paths": [{"name": "p", "expect": "complete",
                                              "steps": [{"use": "s", "timeout": 1}]}]})",
                                   "w.json"),
        std::runtime_error);
}

// Every path plays as written on a store that has played its level: what it needs of the store it
// says (`given`), and the opening seen once is not waited for.
TEST(Walkthroughs, EveryPathPlaysOnAStoreThatHasPlayedItsLevel) {
    const campus::LevelTable table = campus::ReadLevelTable(kContent);
    struct Level {
        int mode, level;
        std::string scene, file;
    };
    std::vector<Level> levels;
    for (int m = 0; m < table.ModeCount(); ++m)
        for (int l = 0; l < table.LevelCount(m); ++l)
            levels.push_back({m, l, "gameplay", campus::WalkthroughFile(kContent, table, m, l).string()});
    for (std::size_t v = 0; v < table.fightClub.size(); ++v)
        levels.push_back({table.FightClubMode(), static_cast<int>(v), game::kFightClubScene,
                          (kContent / table.fightClub[v].walkthrough.path).string()});
    for (const Level& level : levels) {
        const campus::Walkthrough walk = campus::Walkthrough::Load(level.file);
        // The level played once by its first path, then every path in turn on the same folder: each
        // run starts from a store that has played the level before.
        TempFolder data;
        campus::SessionConfig config;
        config.contentDir = kContent;
        config.dataDir = data.path();
        config.mode = level.mode;
        config.level = level.level;
        config.scene = level.scene;
        std::vector<const campus::WalkPath*> runs{&walk.paths.front()};
        for (const campus::WalkPath& path : walk.paths) runs.push_back(&path);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(level.file + ": " + runs[i]->name + (i == 0 ? " (first run)" : " (again)"));
            config.path = runs[i];
            std::ostringstream out;
            const campus::SessionResult r = campus::PlaySession(config, out);
            EXPECT_EQ(campus::ToString(r.end), runs[i]->expect) << r.message << "\n" << out.str();
        }
    }
}

}  // namespace
