// The runner playing the authored content as a player would: the real scenes, the bot, the store
// file it leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

const fs::path kContent = CAMPUS_CONTENT_DIR;

SessionResult Play(const fs::path& content, const fs::path& data, int mode, int level,
                   const campus::WalkPath* path, std::ostringstream& out) {
    SessionConfig config;
    config.contentDir = content;
    config.dataDir = data;
    config.mode = mode;
    config.level = level;
    config.path = path;
    config.maxSeconds = 300;
    return PlaySession(config, out);
}

std::map<std::string, std::string> Prefs(const fs::path& data) {
    std::map<std::string, std::string> out;
    for (const auto& e : platform::SettingsStore::OpenFile(data / "settings.db")->Entries())
        out[e.key] = e.text;
    return out;
}

TEST(Runner, FirstLevelPlayedToTheEndLeavesProgressAndRewardInTheStore) {
    TempFolder data;
    const Walkthrough w = Walkthrough::Load(Walkthrough::FileFor(kContent, 0, 0));
    std::ostringstream out;
    const SessionResult r = Play(kContent, data.path(), 0, 0, &w.paths.front(), out);
    ASSERT_EQ(r.end, SessionResult::End::Complete) << r.message << "\n" << out.str();

    const auto prefs = Prefs(data.path());
    // 1000 to start, 200 paid at the bookshop, 1000 from the completion screen.
    EXPECT_EQ(prefs.at("Coins"), "1800");
    EXPECT_EQ(prefs.at("Pacifier"), "10");
    EXPECT_EQ(prefs.at("currentMode"), "0");
    EXPECT_EQ(prefs.at("currentLevel"), "1");
    EXPECT_EQ(prefs.at("mode0_UnlockLevel"), "2");
    // The player saw the level through.
    const std::string seen = out.str();
    EXPECT_NE(seen.find("] Task: 找到你的教室"), std::string::npos);
    EXPECT_NE(seen.find("] Completion screen shown: reward 1000 coins, 10 trophies"), std::string::npos);
    const std::string analytics = [&] {
        std::ifstream in(data.path() / "analytics.jsonl");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_NE(analytics.find("\"Mode Freshman Level 1\""), std::string::npos);
}

TEST(Runner, DoublingTheRewardPaysOnlyWhenTheVideoIsWatched) {
    const Walkthrough w = Walkthrough::Load(Walkthrough::FileFor(kContent, 0, 0));
    const campus::WalkPath* doubling = w.Find(std::string("double"));
    ASSERT_NE(doubling, nullptr);
    // Without a video the player is told so, and the screen and the balance stay as they were.
    campus::WalkPath refused = *doubling;
    refused.steps.resize(refused.steps.size() - 2);
    campus::WalkStep toast;
    toast.kind = campus::WalkStep::Kind::ExpectLog;
    toast.target = "Toast: Video ad not available at this time";
    toast.seconds = 5;
    refused.steps.push_back(toast);

    using Outcome = platform::RewardedVideoSimulator::Outcome;
    struct Case {
        const campus::WalkPath* path;
        Outcome outcome;
        const char* coins;
    } cases[] = {{doubling, Outcome::Earned, "2800"}, {&refused, Outcome::NotReady, "1800"}};
    for (const auto& c : cases) {
        TempFolder data;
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

TEST(Runner, SameInputsPlayTheSameWay) {
    const Walkthrough w = Walkthrough::Load(Walkthrough::FileFor(kContent, 0, 1));
    const campus::WalkPath* path = w.Find(std::string("timeout"));
    ASSERT_NE(path, nullptr);
    std::string firstLog;
    std::map<std::string, std::string> firstPrefs;
    for (int run = 0; run < 2; ++run) {
        TempFolder data;
        std::ostringstream out;
        const SessionResult r = Play(kContent, data.path(), 0, 1, path, out);
        ASSERT_EQ(r.end, SessionResult::End::Failed) << r.message << "\n" << out.str();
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
    BrokenContent(const std::string& file, const std::string& from, const std::string& to) {
        fs::copy(kContent, dir_.path() / "content", fs::copy_options::recursive);
        const fs::path target = dir_.path() / "content" / file;
        std::ifstream in(target);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(target) << text;
    }
    fs::path path() const { return dir_.path() / "content"; }

  private:
    TempFolder dir_;
};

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
        const SessionResult r = Play(content.path(), data.path(), 0, 0, nullptr, out);
        EXPECT_EQ(r.end, SessionResult::End::BadContent) << c.file;
        EXPECT_NE(r.message.find(c.wantInMessage), std::string::npos) << r.message;
        EXPECT_NE(r.message.find('/'), std::string::npos) << "names the JSON location: " << r.message;
    }
}

TEST(Runner, UnusableDataFolderIsAClearError) {
    TempFolder dir;
    const fs::path file = dir.path() / "not-a-folder";
    std::ofstream(file) << "x";
    try {
        campus::DataFolder::Resolve(file.string());
        FAIL() << "a file is no data folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

TEST(Runner, WalkthroughFaultsNameTheFileAndStep) {
    TempFolder dir;
    const fs::path file = dir.path() / "mode0_level1.json";
    std::ofstream(file)
        << R"({"mode":0,"level":0,"paths":[{"name":"p","expect":"complete","steps":[{"fly":"x"}]}]})";
    try {
        Walkthrough::Load(file);
        FAIL() << "an unknown step is an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("mode0_level1.json:/paths/0/steps/0"), std::string::npos)
            << e.what();
    }
}

}  // namespace

// Numbers a walkthrough cannot use as a mode or level: each is a runtime_error naming the file, not
// a library exception, a truncated value or a value wrapped into range.
TEST(Runner, WalkthroughNumbersOutOfRangeNameTheFile) {
    const struct {
        const char* mode;
        const char* wanted;  // in the message
    } cases[] = {
        {"1e999", "number overflow"},  // past a double: thrown while parsing
        {"1e300", "/mode"},
        {"2.5", "/mode"},
        {"2147483648", "/mode"},
        {"-2147483649", "/mode"},
        {"18446744073709551615", "/mode"},
        {"\"0\"", "/mode"},
    };
    TempFolder dir;
    const fs::path file = dir.path() / "mode0_level1.json";
    for (const auto& c : cases) {
        std::ofstream(file) << R"({"mode":)" << c.mode
                            << R"(,"level":0,"paths":[{"name":"p","expect":"complete","steps":[]}]})";
        try {
            const Walkthrough w = Walkthrough::Load(file);
            ADD_FAILURE() << c.mode << " read as mode " << w.mode;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("mode0_level1.json"), std::string::npos) << c.mode << ": " << message;
            EXPECT_NE(message.find(c.wanted), std::string::npos) << c.mode << ": " << message;
        }
    }
}
