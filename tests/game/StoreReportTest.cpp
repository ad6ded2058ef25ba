// What the runner tells the player about the store: a repair at open reaches the output, a store
// that cannot save stops the run with the cause, and `prefs` only reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "PlaySession.h"
#include "Runner.h"
#include "store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using campus::SessionResult;
using campus::TempFolder;

const fs::path kContent = CAMPUS_CONTENT_DIR;

// The stream is a temporary, so the bytes are flushed and the file closed when the statement ends,
// before a caller opens the same path as a store. Binary mode keeps them exactly as given.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Maps the name of each direct entry to its bytes, or to a fixed marker for a folder. Two
// snapshots therefore differ if an entry is added, removed or rewritten, but not if something
// changes inside a subfolder.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        entries[e.path().filename().string()] =
            e.is_directory() ? "<folder>" : std::string(std::istreambuf_iterator<char>(in), {});
    }
    return entries;
}

// The time limit of 0.1 seconds is what ends a run whose store opens, so such a run reports
// Timeout. Any other end means something stopped it first.
SessionResult PlayBriefly(const fs::path& data, std::ostringstream& out) {
    campus::SessionConfig config;
    config.contentDir = kContent;
    config.dataDir = data;
    config.mode = 0;
    config.level = 0;
    config.maxSeconds = 0.1;
    return campus::PlaySession(config, out);
}

TEST(StoreReport, RepairAtOpenReachesThePlayersOutput) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* notice;
    };
    const std::vector<Case> cases = {
        {"garbage in the store file",
         [](const fs::path& d) { WriteBytes(d / "settings.db", std::string(4096, 'g')); }, "moved it to"},
        {"an empty folder at the shared-memory file",
         [](const fs::path& d) {
             // A real store is written first, through a temporary handle that is gone before the
             // next statement puts a folder where the side file belongs.
             platform::SettingsStore::OpenFile(d / "settings.db")->SetInt("Coins", 50000);
             fs::create_directory(d / "settings.db-shm");
         },
         "removed the empty folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        c.make(data.path());
        std::ostringstream out;
        const SessionResult r = PlayBriefly(data.path(), out);
        EXPECT_EQ(r.end, SessionResult::End::Timeout) << r.message;
        // Exactly one notice is expected for one repair. This has to be an ASSERT because the
        // lines below index the first notice.
        ASSERT_EQ(r.storeNotices.size(), 1u);
        EXPECT_NE(r.storeNotices[0].find(c.notice), std::string::npos) << r.storeNotices[0];
        // The player must see the whole notice as an error line, not just the fragment checked
        // above.
        EXPECT_NE(out.str().find("] error: " + r.storeNotices[0]), std::string::npos) << out.str();
    }
}

TEST(StoreReport, StoreThatCannotSaveStopsTheRunWithTheCause) {
    TempFolder data;
    platform::SettingsStore::OpenFile(data.path() / "settings.db")->SetInt("currentLevel", 3);
    fs::create_directory(data.path() / "settings.db-shm");
    // One file inside is the difference from the empty folder in the test above: that one is
    // removed and play goes on, while this one stays and the run ends as StoreUnusable.
    WriteBytes(data.path() / "settings.db-shm" / "x", "x");
    std::ostringstream out;
    const SessionResult r = PlayBriefly(data.path(), out);
    EXPECT_EQ(r.end, SessionResult::End::StoreUnusable);
    EXPECT_NE(r.message.find("cannot save"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("settings.db-shm is not a regular file"), std::string::npos) << r.message;
}

TEST(StoreReport, PrefsReadsOnly) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        int exit;
    };
    // A readable store gives exit 0, and the two that cannot be read as a store give kExitUsage.
    // In contrast to a play session, neither of them may be repaired here.
    const std::vector<Case> cases = {
        {"a saved store", [](const fs::path& d) { platform::SettingsStore::OpenFile(d / "settings.db"); }, 0},
        {"garbage in the store file",
         [](const fs::path& d) { WriteBytes(d / "settings.db", std::string(4096, 'g')); },
         campus::kExitUsage},
        {"a folder at the store file", [](const fs::path& d) { fs::create_directory(d / "settings.db"); },
         campus::kExitUsage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        c.make(data.path());
        // Taken after the case has set up its folder, so a difference can only come from RunPrefs.
        // An extra side file left next to the store would show up as well.
        const auto before = Snapshot(data.path());
        EXPECT_EQ(campus::RunPrefs(data.path().string()), c.exit);
        EXPECT_EQ(Snapshot(data.path()), before);
    }
    // A data folder that does not exist is not created.
    TempFolder parent;
    // A missing folder is not a usage error: it exits 0, like a healthy store.
    const fs::path missing = parent.path() / "none";
    EXPECT_EQ(campus::RunPrefs(missing.string()), 0);
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
