// The self-promotion panel as the menu scene places it: hidden while there is nothing to show,
// shown from the cache at once, filled from the server when there is one; never in the way of a frame.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "WebServer.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "device/AddressOpener.h"
#include "device/DeviceInfo.h"
#include "device/TempFolder.h"
#include "game/Game.h"
#include "net/CurlHttpClient.h"
#include "net/PngImage.h"
#include "render/RuntimePictures.h"
#include "services/SelfCrossPromotionHandler.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace {

namespace fs = std::filesystem;
using game::SelfCrossPromotionHandler;

// The panel's scene path. The tests reach its children by appending "/Icon" and "/CloseBtn", so a
// rename in the menu scene has to be followed here.
constexpr const char* kPanel = "MainMenu/SelfPromo";
constexpr const char* kPrefix = "SelfCrossPromo: ";

// Every byte of the 4x4 RGBA picture gets the same shade (64 bytes in all), so rgba[0] of a shown
// picture tells which icon it came from: 77 for the cached one, 42 for the served one.
std::string Icon(std::uint8_t shade) {
    platform::PngImage image;
    image.width = image.height = 4;
    image.rgba.assign(4 * 4 * 4, shade);
    return image.Encode();
}

// Builds a catalogue with a single app. The address is pasted in as it is, so it must hold no
// character that JSON would need escaped.
std::string Catalogue(const std::string& iconUrl) {
    return R"({"Version": 2, "AppsList-Android": [{"AppTitle": "Other", "IconUrl": ")" + iconUrl +
           R"(", "Id": "com.other.game"}]})";
}

class MenuPromoPanelTest : public testing::Test {
  protected:
    // The log is shared beyond one test, so it is emptied first; otherwise PrefixedLines would
    // count lines left by an earlier one.
    MenuPromoPanelTest() { platform::Log::Clear(); }
    ~MenuPromoPanelTest() override {
        // Drops the web client while the engine still exists, also when an assertion ended the
        // test early. The pointer is null if the menu was not loaded.
        if (game_) game_->engine().SetHttp(nullptr);
    }

    // The menu, loaded and not yet started (its components start on the first frame).
    platform::Engine& LoadMenu() {
        game_ = std::make_unique<game::Game>(game::GameOptions{CAMPUS_CONTENT_DIR, data.path(), 1});
        engine().device().SetPersistentDataPath(data.path());
        game_->LoadScene("menu");
        return engine();
    }
    platform::Engine& engine() { return game_->engine(); }
    SelfCrossPromotionHandler& Panel() {
        platform::SceneObject* o = engine().Find(kPanel);
        auto* h = o ? o->GetComponent<SelfCrossPromotionHandler>() : nullptr;
        // Throwing ends the test with a readable failure, where a null reference would crash the
        // whole run.
        if (!h) throw std::runtime_error("no promotion panel in the menu");
        return *h;
    }
    // A missing object counts as not shown, so a false result covers both absent and hidden.
    bool Shows(const std::string& path) {
        const platform::SceneObject* o = engine().Find(path);
        return o && o->ActiveInHierarchy();
    }
    // Frames with real time passing, until no transfer is left (or for `frames` without a client).
    void Run(int frames = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Runs at least `frames` ticks, then goes on while transfers are in flight. The short
        // sleep gives the network real time, since Tick only advances game time. A failed deadline
        // check leaves this helper, not the calling test.
        for (int i = 0; i < frames || (engine().http() && engine().http()->InFlight() > 0); ++i) {
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "downloads did not finish";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine().Tick(0.02);
        }
    }
    static int PrefixedLines() {
        int n = 0;
        // rfind from position 0 matches only at the start of the line; the comparison adds 1 or 0.
        for (const auto& l : platform::Log::Lines()) n += l.text.rfind(kPrefix, 0) == 0;
        return n;
    }
    const platform::RuntimePictures::Picture* ShownPicture() {
        return engine().pictures().Find(Panel().PromoImage->sprite.path);
    }
    // Has to be called before the menu's first frame, when the panel starts. Both streams are
    // temporaries, so each file is closed and complete at the end of its statement.
    void Cache(std::uint8_t shade) {
        std::ofstream(data.path() / "Crossmere_SelfCrossPromo.json")
            << Catalogue("https://icons.example/0.png");
        std::ofstream(data.path() / "SelfCrossPromo_0.png", std::ios::binary) << Icon(shade);
    }

    // Declared before game_, so it is destroyed after it and the folder outlasts the game that
    // uses it.
    platform::TempFolder data{"menu-promo-test"};
    std::unique_ptr<game::Game> game_;
};

TEST_F(MenuPromoPanelTest, OfflineWithoutACacheTheMenuHidesThePanelAndLogsOneLine) {
    LoadMenu();
    Run();
    EXPECT_FALSE(Shows(std::string(kPanel) + "/Icon"));
    EXPECT_FALSE(Shows(std::string(kPanel) + "/CloseBtn"));
    EXPECT_EQ(PrefixedLines(), 1);
    EXPECT_TRUE(platform::Log::Contains(std::string(kPrefix) + "WWW error: no web client"));
}

TEST_F(MenuPromoPanelTest, OfflineTheCachedIconShowsAndItsButtonsWork) {
    Cache(77);
    LoadMenu();
    Run();
    ASSERT_TRUE(Shows(std::string(kPanel) + "/Icon"));
    ASSERT_NE(ShownPicture(), nullptr);
    EXPECT_EQ(ShownPicture()->image.rgba[0], 77);
    EXPECT_EQ(PrefixedLines(), 1) << "the failed update is said once";

    auto* icon = engine().Find(std::string(kPanel) + "/Icon")->GetComponent<platform::Button>();
    ASSERT_TRUE(icon->Click());
    ASSERT_EQ(engine().opener().Opened().size(), 1u);
    EXPECT_NE(engine().opener().Opened()[0].find("id=com.other.game"), std::string::npos);
    auto* close = engine().Find(std::string(kPanel) + "/CloseBtn")->GetComponent<platform::Button>();
    ASSERT_TRUE(close->Click());
    EXPECT_FALSE(Shows(kPanel));
}

TEST_F(MenuPromoPanelTest, OnlineTheCatalogueAndIconComeFromTheServer) {
    // Local to the test, so it stops before the fixture's destructor runs.
    testing_support::WebServer server;
    // The icon goes up first because the catalogue has to carry its address.
    server.Serve("/icon0.png", Icon(42), "image/png");
    server.Serve("/catalogue.json", Catalogue(server.Url("/icon0.png")), "application/json");
    LoadMenu();
    // Set between loading and the first frame, so the panel's start already finds a client and the
    // changed address.
    engine().SetHttp(std::make_unique<platform::CurlHttpClient>());
    // The authored address is the studio's; this run asks the local server instead.
    EXPECT_TRUE(Panel().configFileUrl.starts_with("https://"));
    Panel().configFileUrl = server.Url("/catalogue.json");
    Run();
    ASSERT_TRUE(Shows(std::string(kPanel) + "/Icon"));
    ASSERT_NE(ShownPicture(), nullptr);
    EXPECT_EQ(ShownPicture()->image.rgba[0], 42);
    EXPECT_EQ(server.Hits("/catalogue.json"), 1);
    EXPECT_EQ(PrefixedLines(), 0);
    // The client closes its connections before the server stops.
    engine().SetHttp(nullptr);
}

}  // namespace
