// The window's reload, played headless: each reload ends the running game before it starts the
// next, so no component of an old game outlives it on a newer engine; broken content ends the game
// with its error and the next good reload brings back the scene that was being played.
#include "GameReload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "device/TempFolder.h"
#include "game/Game.h"
#include "mission/SceneNames.h"
#include "progress/PrefsHandler.h"
#include "scene/Scenes.h"
#include "store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST(GameReload, FiftyReloadsAlternatingBrokenAndGoodContentKeepOneGameAndItsStore) {
    platform::TempFolder folder;
    const fs::path content = folder.path() / "content";
    const fs::path data = folder.path() / "data";
    fs::copy(CAMPUS_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::create_directories(data);
    const fs::path level = content / "levels" / "freshman_1.json";
    const std::string good = Read(level);
    std::string broken = good;
    const auto at = broken.find("\"DeductMoney\"");
    ASSERT_NE(at, std::string::npos);
    broken.replace(at, 13, "\"DeductMoneyTwice\"");

    campus::GameReload games([&](const std::string& scene) {
        auto g = std::make_unique<game::Game>(game::GameOptions{content, data, 1});
        g->LoadScene(scene);
        return g;
    });
    const auto play = [&](int frames) {
        for (int f = 0; f < frames; ++f) games.game()->engine().Tick(0.05);
    };
    ASSERT_TRUE(games.StartAt(game::kGameplayScene)) << games.error();
    play(20);
    game::PrefsHandler::Coins(1234);

    for (int reload = 1; reload <= 50; ++reload) {
        const bool breakIt = reload % 2 == 1;
        Write(level, breakIt ? broken : good);
        const bool started = games.Reload();
        SCOPED_TRACE("reload " + std::to_string(reload));
        ASSERT_EQ(started, !breakIt) << games.error();
        EXPECT_EQ(games.scene(), game::kGameplayScene);
        if (breakIt) {
            EXPECT_EQ(games.game(), nullptr);
            EXPECT_NE(games.error().find("DeductMoneyTwice"), std::string::npos) << games.error();
            EXPECT_EQ(platform::Engine::CurrentOrNull(), nullptr) << "the failed start left an engine behind";
            continue;
        }
        ASSERT_NE(games.game(), nullptr);
        EXPECT_TRUE(games.error().empty());
        EXPECT_EQ(&platform::Engine::Current(), &games.game()->engine());
        EXPECT_EQ(games.game()->engine().scenes().ActiveName(), game::kGameplayScene);
        EXPECT_EQ(game::PrefsHandler::Coins(), 1234 + reload / 2 - 1) << "the store was not carried over";
        game::PrefsHandler::Coins(game::PrefsHandler::Coins() + 1);
        play(20);
    }
    games.End();
    EXPECT_EQ(platform::Engine::CurrentOrNull(), nullptr);
    // The last game closed its store: no write-ahead log is left beside it.
    EXPECT_FALSE(fs::exists(data / (std::string(game::kSettingsFile) + "-wal")));
}

}  // namespace

namespace {

// The window's panel tells a store it cannot use from bad content, and a later good start clears it.
TEST(GameReload, AStoreThatCannotBeUsedIsToldApartFromBadContent) {
    int calls = 0;
    campus::GameReload games([&](const std::string&) -> std::unique_ptr<game::Game> {
        ++calls;
        if (calls == 1) throw platform::SettingsStoreError("the disk is full");
        if (calls == 2) throw std::runtime_error("levels/freshman_1.json: bad");
        return nullptr;
    });
    EXPECT_FALSE(games.StartAt("menu"));
    EXPECT_TRUE(games.storeFault());
    EXPECT_EQ(games.error(), "the disk is full");
    EXPECT_FALSE(games.Reload());
    EXPECT_FALSE(games.storeFault());
    EXPECT_TRUE(games.Reload());
    EXPECT_FALSE(games.storeFault());
    EXPECT_TRUE(games.error().empty());
}

}  // namespace
