// The window's content watch: any change under the folder is noticed, at most once a second.
#include "ContentWatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "device/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ContentWatchTest, AnyChangeUnderTheFolderIsNoticedOnceAtTheNextLook) {
    platform::TempFolder folder;
    fs::create_directories(folder.path() / "scenes");
    std::ofstream(folder.path() / "scenes" / "a.json") << "{}";
    std::ofstream(folder.path() / "b.json") << "{}";
    // Moves the write time five seconds on, because two quick writes can get the same timestamp,
    // and a rewrite of the same size would then leave both size and time as they were.
    const auto later = [&](const fs::path& file) {
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The order matters: the last case removes the file that the case before it added.
    const Case cases[] = {
        {"a nested file rewritten, same size",
         [&] {
             std::ofstream(folder.path() / "scenes" / "a.json") << "[]";
             later(folder.path() / "scenes" / "a.json");
         }},
        {"a file touched", [&] { later(folder.path() / "b.json"); }},
        {"a file grown", [&] { std::ofstream(folder.path() / "b.json", std::ios::app) << " "; }},
        {"a file added", [&] { std::ofstream(folder.path() / "scenes" / "c.json") << "{}"; }},
        {"a file removed", [&] { fs::remove(folder.path() / "scenes" / "c.json"); }},
    };
    campus::ContentWatch watch(folder.path());
    double now = 0;
    EXPECT_FALSE(watch.Poll(now)) << "nothing changed";
    for (const Case& c : cases) {
        c.change();
        // The first case polls at 0.5, 1.0 and 2.0, the next at 2.5, 3.0 and 4.0. The early poll
        // must neither use up the change nor restart the second: if it did restart, the poll at
        // 1.0 would come only half a second later and miss the change.
        EXPECT_FALSE(watch.Poll(now + 0.5)) << c.what << ": looked again within the second";
        now += 1.0;
        EXPECT_TRUE(watch.Poll(now)) << c.what;
        now += 1.0;
        EXPECT_FALSE(watch.Poll(now)) << c.what << ": seen twice";
    }
}

}  // namespace
