/*
 * Drives the cross-promotion panels against a local web server, with a temporary folder as the
 * game's data folder. A panel first shows what its cached catalogue and icons allow, then asks the
 * server once per run and updates the cache if the catalogue there is newer. The tests fill the
 * folder, set the server's answers, create a panel and run frames until no transfer is left. They
 * then compare files, request counts, log lines and the picture shown. The once-per-run flag lives
 * in the engine's services and outlasts a panel, so a test that imitates another launch must call
 * NewRun() first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "WebServer.h"
#include "core/Log.h"
#include "device/AddressOpener.h"
#include "device/DeviceInfo.h"
#include "device/TempFolder.h"
#include "net/CurlHttpClient.h"
#include "net/PngImage.h"
#include "render/RuntimePictures.h"
#include "services/GameLink2Handler.h"
#include "services/GameLink3Handler.h"
#include "services/IconLinkHandler.h"
#include "services/SelfCrossPromotionHandler.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace {
namespace fs = std::filesystem;
using game::CrossPromotionHandler;
using game::SelfCrossPromotionHandler;
using testing_support::WebServer;

// The descriptor name and the log prefix belong to the self-promotion panel. The last test uses
// the name to check that the other panels leave this file alone.
const std::string kDescriptorFile = "Crossmere_SelfCrossPromo.json";
const std::string kPrefix = "SelfCrossPromo: ";

// A one-colour square, so each icon's bytes tell which it is.
std::string Icon(std::uint8_t shade) {
    // All four channels of all 16 pixels hold the shade, 64 bytes in total, so reading rgba[0] is
    // enough to recognise an icon after decoding.
    platform::PngImage image;
    image.width = image.height = 4;
    image.rgba.assign(4 * 4 * 4, shade);
    return image.Encode();
}

// One catalogue entry as the tests need it. Its position in the list also decides the number in
// the icon's file name.
struct Entry {
    std::string id;
    std::string iconUrl;
};

// Joins the JSON by hand without escaping, so ids and addresses must not contain quotes or
// backslashes. An empty list is valid: Catalogue(3, {}) gives {"Version":3,"AppsList-Android":[]}.
std::string Catalogue(int version, const std::vector<Entry>& entries) {
    std::string list;
    for (const Entry& e : entries) {
        if (!list.empty()) list += ",";
        list +=
            R"({"AppTitle":"Game )" + e.id + R"(","IconUrl":")" + e.iconUrl + R"(","Id":")" + e.id + R"("})";
    }
    return R"({"Version":)" + std::to_string(version) + R"(,"AppsList-Android":[)" + list + "]}";
}

// Gives each test its own data folder, web server and short-tempered HTTP client, along with
// helpers to fill the cache and read it back.
class CrossPromotionTest : public testing_support::EngineFixture {
  protected:
    CrossPromotionTest() {
        engine().device().SetPersistentDataPath(data.path());
        // The limits are small so that the fault cases end quickly. A stalled transfer stops
        // within 1.5 seconds, well inside the 5 seconds RunUntilIdle() allows, and a body may hold
        // at most 64 KiB.
        platform::HttpLimits limits;
        limits.connectTimeoutMs = 1000;
        limits.totalTimeoutMs = 1500;
        limits.lowSpeedSeconds = 1;
        limits.maxBodyBytes = 64 << 10;
        engine().SetHttp(std::make_unique<platform::CurlHttpClient>(limits));
        // Tests count log lines, so lines logged before this point must not be included.
        platform::Log::Clear();
    }
    // The client goes first, closing its connections, so the server stops at once.
    ~CrossPromotionTest() override { engine().SetHttp(nullptr); }
    // What a new launch of the game starts from: the server not yet asked in this run.
    void NewRun() {
        // Installs a fresh flag in place of the old one. Destroying a panel does not reset it, so
        // without this call a later panel in the same test would not ask the server again.
        engine().services().Install(std::make_unique<SelfCrossPromotionHandler::UpdatesCheckedFlag>());
    }

    std::string IconUrl(int i) const { return server.Url("/icon" + std::to_string(i) + ".png"); }
    // Entry i gets the stem followed by i as its id and /icon<i>.png as its address, so an id, an
    // icon file and a request count can be matched by number.
    std::vector<Entry> Entries(int count, const std::string& idStem = "com.other.game") const {
        std::vector<Entry> out;
        for (int i = 0; i < count; ++i) out.push_back({idStem + std::to_string(i), IconUrl(i)});
        return out;
    }
    fs::path File(const std::string& name) const { return data.path() / name; }
    fs::path IconFile(int i) const { return File("SelfCrossPromo_" + std::to_string(i) + ".png"); }
    void Write(const fs::path& path, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a panel can read them.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Every file of the data folder with its bytes.
    std::map<std::string, std::string> Cache() const {
        // Keyed by file name, so two snapshots compare equal whatever order the folder lists its
        // files in. A leftover partial file would show up as an extra entry.
        std::map<std::string, std::string> files;
        for (const auto& f : fs::directory_iterator(data.path()))
            files[f.path().filename().string()] = Read(f.path());
        return files;
    }
    // Icon i has the colour shade + i: ServeIcons(3, 10) serves shades 10, 11 and 12. Tests cache
    // other shades to tell a fetched icon from a kept one.
    void ServeIcons(int count, std::uint8_t shade) {
        for (int i = 0; i < count; ++i)
            server.Serve("/icon" + std::to_string(i) + ".png", Icon(shade + i), "image/png");
    }

    // The panel as a menu authors it; started by the next frame.
    SelfCrossPromotionHandler& CreatePanel(bool logOn = true) {
        auto& object = engine().CreateObject("Promo");
        // The object stays inactive until the address and the UI references are set, because the
        // panel begins its work once it is active.
        object.SetActive(false);
        auto& h = object.AddComponent<SelfCrossPromotionHandler>();
        h.logOn = logOn;
        h.configFileUrl = server.Url("/catalog.json");
        h.PromoImage = &object.CreateChild("Icon").AddComponent<platform::Image>();
        h.PlayBtn = &object.AddComponent<platform::Button>();
        h.closeBtn = &object.CreateChild("Close");
        object.SetActive(true);
        return h;
    }
    // Frames (with real time passing for the server) until no transfer is left.
    void RunUntilIdle(double maxRealSeconds = 5) {
        // The deadline uses the real clock, since the server answers in real time whatever the
        // engine's own time does.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
        Frame();
        // Three idle frames in a row are required. One frame with nothing in flight may only be
        // the gap between the catalogue arriving and its icon requests starting.
        int idleFrames = 0;
        while (idleFrames < 3) {
            // A failed ASSERT leaves only this helper, so the calling test still goes on to its
            // own checks.
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "downloads did not finish";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
            idleFrames = engine().http()->InFlight() == 0 ? idleFrames + 1 : 0;
        }
    }
    static std::vector<std::string> PrefixedLines() {
        std::vector<std::string> lines;
        for (const auto& l : platform::Log::Lines())
            if (l.text.rfind(kPrefix, 0) == 0) lines.push_back(l.text);
        return lines;
    }

    // Declared before the server and so destroyed after it: the folder is still there while the
    // server shuts down.
    platform::TempFolder data{"promo-test"};
    WebServer server;
};

TEST_F(CrossPromotionTest, FirstDownloadStoresTheCatalogueAndFetchesOnlyMissingIcons) {
    const std::string catalogue = Catalogue(3, Entries(3));
    server.Serve("/catalog.json", catalogue, "application/json");
    // The server offers shade 11 for icon 1 while the folder holds shade 99, so the file's content
    // shows whether it was fetched again.
    ServeIcons(3, 10);
    Write(IconFile(1), Icon(99));  // kept from an earlier run

    auto& panel = CreatePanel();
    RunUntilIdle();

    EXPECT_TRUE(platform::Log::Contains(kPrefix + "First time file load"));
    EXPECT_EQ(Read(File(kDescriptorFile)), catalogue);
    EXPECT_EQ(server.Hits("/icon0.png"), 1);
    EXPECT_EQ(server.Hits("/icon1.png"), 0);
    EXPECT_EQ(server.Hits("/icon2.png"), 1);
    EXPECT_EQ(Read(IconFile(0)), Icon(10));
    EXPECT_EQ(Read(IconFile(1)), Icon(99));
    EXPECT_EQ(Read(IconFile(2)), Icon(12));
    // The download that fills an empty cache is also this run's one question to the server; no
    // second version check follows.
    EXPECT_EQ(server.Hits("/catalog.json"), 1);
    ASSERT_TRUE(panel.promoSprite);
    // Ids end in their index, so this ties the id in use to the entry that was picked at random.
    EXPECT_EQ(panel.id, "com.other.game" + std::to_string(panel.randomNumberofApps));
    EXPECT_TRUE(panel.closeBtn->activeSelf());
    // The image names the shown icon in the engine's runtime pictures, where the renderer finds it.
    const auto* shown = engine().pictures().Find(panel.PromoImage->sprite.path);
    ASSERT_NE(shown, nullptr) << panel.PromoImage->sprite.path;
    // Entry 1 shows the kept shade 99; entries 0 and 2 show the fetched shades 10 and 12.
    EXPECT_EQ(shown->image.rgba[0], panel.randomNumberofApps == 1 ? 99 : 10 + panel.randomNumberofApps);
    // Files are written under a .part name first, and none of those may remain once the downloads
    // are done.
    for (const auto& f : fs::directory_iterator(data.path())) EXPECT_NE(f.path().extension(), ".part");
}

TEST_F(CrossPromotionTest, SameVersionChangesNoFile) {
    const std::string catalogue = Catalogue(3, Entries(5));
    Write(File(kDescriptorFile), catalogue);
    for (int i = 0; i < 5; ++i) Write(IconFile(i), Icon(static_cast<std::uint8_t>(50 + i)));
    // The answer has the same version but fewer entries and other ids. If anything but the version
    // number decided, the cached files would change.
    server.Serve("/catalog.json", Catalogue(3, Entries(2, "com.changed.")), "application/json");
    ServeIcons(5, 10);
    // Taken after the folder is filled and before the panel exists, so any later difference is the
    // panel's doing.
    const auto before = Cache();

    CreatePanel();
    RunUntilIdle();

    EXPECT_EQ(server.Hits("/catalog.json"), 1) << "the server is asked once per run";
    EXPECT_TRUE(platform::Log::Contains(kPrefix + "Downloaded version is not new."));
    EXPECT_EQ(Cache(), before);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(server.Hits("/icon" + std::to_string(i) + ".png"), 0);
}

TEST_F(CrossPromotionTest, NewerVersionDropsIconsPastItsEndRefetchesTheRestAndReplacesTheClickAction) {
    Write(File(kDescriptorFile), Catalogue(3, Entries(5)));
    for (int i = 0; i < 5; ++i) Write(IconFile(i), Icon(static_cast<std::uint8_t>(50 + i)));
    // Both entries share one id, so the page opened does not depend on which is picked. The id
    // contains &, = and a space, to show that they cannot break the address's query.
    const std::string newer =
        Catalogue(4, {{"com.other.game&x=1 y", IconUrl(0)}, {"com.other.game&x=1 y", IconUrl(1)}});
    server.Serve("/catalog.json", newer, "application/json");
    // The new icons are shades 10 and 11 while the cached ones are 50 and 51, so a kept old file
    // would be noticed.
    ServeIcons(2, 10);

    auto& panel = CreatePanel();
    RunUntilIdle();

    EXPECT_EQ(Read(File(kDescriptorFile)), newer);
    EXPECT_EQ(Read(IconFile(0)), Icon(10));
    EXPECT_EQ(Read(IconFile(1)), Icon(11));
    // The old catalogue had five entries and the new one has two, so icon files 2, 3 and 4 no
    // longer belong to an entry.
    for (int i = 2; i < 5; ++i) EXPECT_FALSE(fs::exists(IconFile(i))) << i;
    EXPECT_EQ(server.Hits("/icon0.png"), 1);
    EXPECT_EQ(server.Hits("/icon1.png"), 1);
    // The picture shown is the newer catalogue's icon, not the one cached before.
    const auto* shown = engine().pictures().Find(panel.PromoImage->sprite.path);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->image.rgba[0], 10 + panel.randomNumberofApps);

    // Both passes set an action; one tap opens one page, the newer one, with the id encoded.
    EXPECT_EQ(panel.PlayBtn->onClick.ListenerCount(), 1u);
    panel.PlayBtn->Click();
    ASSERT_EQ(engine().opener().Opened().size(), 1u);
    // In the encoded id, & becomes %26, = becomes %3D and the space becomes %20.
    EXPECT_EQ(engine().opener().Opened()[0],
              "https://apps.store.example/store/apps/details?id=com.other.game%26x%3D1%20y");
}

TEST_F(CrossPromotionTest, TheGameItselfIsNeverShown) {
    const std::string own = CrossPromotionHandler::kOwnPackageId;
    ServeIcons(3, 10);
    // Eight seeds vary the random pick. The game's own id fills places 0 and 2, so each run has to
    // end on entry 1 whatever is drawn first.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        engine().random().Seed(seed);
        // No catalogue is served in this test, so the panels work from the file written here.
        Write(File(kDescriptorFile),
              Catalogue(3, {{own, IconUrl(0)}, {"com.other.game", IconUrl(1)}, {own, IconUrl(2)}}));
        auto& panel = CreatePanel(false);
        RunUntilIdle();
        EXPECT_EQ(panel.id, "com.other.game");
        EXPECT_EQ(panel.randomNumberofApps, 1);
        engine().Destroy(panel.Owner());
        Frame();
    }
}

TEST_F(CrossPromotionTest, ACatalogueOfOnlyTheGameItselfShowsNothingAndEnds) {
    const std::string own = CrossPromotionHandler::kOwnPackageId;
    // With no other game in the list there is nothing to pick. A choice that kept drawing until it
    // found one would never return, and the deadline in RunUntilIdle() could not help, since it is
    // checked only between frames.
    Write(File(kDescriptorFile), Catalogue(3, {{own, IconUrl(0)}, {own, IconUrl(1)}}));
    ServeIcons(2, 10);
    // The server answers with the same version, so this empty list does not replace the cached
    // one.
    server.Serve("/catalog.json", Catalogue(3, {}), "application/json");
    auto& panel = CreatePanel();
    RunUntilIdle();
    // With nothing to show, the close button and the picture are hidden and no click action is
    // set, so a tap on the panel does nothing.
    EXPECT_FALSE(panel.closeBtn->activeSelf());
    EXPECT_FALSE(panel.PromoImage->Owner().activeSelf());
    EXPECT_EQ(panel.PlayBtn->onClick.ListenerCount(), 0u);
    EXPECT_FALSE(panel.promoSprite);
}

// Each fault leaves the cache as it was, byte for byte, and logs one line.
// A cached catalogue that does not read is no cache: the server's catalogue replaces it and its
// icons are fetched again, so the next launch shows the panel from a whole cache.
TEST_F(CrossPromotionTest, ADamagedCachedCatalogueIsReplacedByTheServersAtTheNextLaunch) {
    const std::string catalogue = Catalogue(1, Entries(2));
    // In the last row the cached version 9 is higher than the server's 1. The file must still be
    // replaced, because a catalogue without a list does not count as a cache and its number is not
    // compared.
    const struct {
        const char* what;
        std::string cached;
    } cases[] = {
        {"cut short", catalogue.substr(0, catalogue.size() / 2)},
        {"empty", ""},
        {"not a catalogue", "[1, 2, 3]"},
        {"no list", R"({"Version": 9})"},
    };
    server.Serve("/catalog.json", catalogue, "application/json");
    ServeIcons(2, 10);
    // Request counts add up over the whole test and each case makes two launches, so the first
    // launch of each case expects 1, 3, 5 and 7 requests.
    int launches = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& f : fs::directory_iterator(data.path())) fs::remove(f.path());
        Write(File(kDescriptorFile), c.cached);
        Write(IconFile(0), Icon(99));  // a stale icon of the damaged catalogue
        platform::Log::Clear();
        // Without a new run, the flag left by the previous launch would keep this panel from
        // asking the server.
        NewRun();
        auto& panel = CreatePanel();
        RunUntilIdle();
        ++launches;
        // Exactly one parse error is expected: the damaged file is reported once, and the server's
        // catalogue then parses.
        EXPECT_EQ(platform::Log::Count(kPrefix + "Json parse error"), 1u);
        EXPECT_EQ(server.Hits("/catalog.json"), launches) << "the server is asked";
        EXPECT_EQ(Read(File(kDescriptorFile)), catalogue) << "the damaged file is replaced";
        EXPECT_EQ(Read(IconFile(0)), Icon(10)) << "the icons are fetched again";
        EXPECT_EQ(Read(IconFile(1)), Icon(11));
        EXPECT_TRUE(panel.promoSprite) << "the panel shows";

        // The next run reads the healed cache.
        engine().Destroy(panel.Owner());
        Frame();
        platform::Log::Clear();
        // The second launch asks the server again and finds version 1 on both sides. "Not new"
        // without a parse error proves that the replaced file can be read.
        NewRun();
        auto& next = CreatePanel();
        RunUntilIdle();
        ++launches;
        EXPECT_EQ(platform::Log::Count(kPrefix + "Json parse error"), 0u);
        EXPECT_TRUE(platform::Log::Contains(kPrefix + "Downloaded version is not new."));
        EXPECT_TRUE(next.promoSprite);
        engine().Destroy(next.Owner());
        Frame();
    }
}

TEST_F(CrossPromotionTest, FaultsLeaveTheCacheWholeAndLogOneLine) {
    using httplib::Request;
    using httplib::Response;
    // Version 4 is newer than the cached 3, so a broken download taken for a good one would
    // overwrite the cache and fail the comparison.
    const std::string valid = Catalogue(4, Entries(2));
    // The brackets balance and the version is newer, so only the depth, 40 arrays inside the
    // object, can get this catalogue refused.
    std::string nested = R"({"Version":4,"AppsList-Android":[],"x":)";
    nested += std::string(40, '[') + std::string(40, ']') + "}";
    // One fault, described by what the server answers, what is cached beforehand and how the
    // single log line must begin.
    struct Case {
        std::string name;
        WebServer::Handler catalogue;  // what /catalog.json answers
        WebServer::Handler icon1;      // what /icon1.png answers (asked only when icon 1 is missing)
        bool icon1Cached = true;
        std::string icon1Url;  // entry 1's address, when not the server's /icon1.png
        std::string line;      // the start of the one line logged
    };
    auto status = [](int code) {
        return [code](const Request&, Response& res) {
            res.status = code;
            res.set_content("x", "text/plain");
        };
    };
    // The text is captured by value, because the handler runs later, after the argument is gone.
    auto body = [](std::string text) {
        return [text](const Request&, Response& res) { res.set_content(text, "application/json"); };
    };
    auto redirect = [](std::string to) {
        return [to](const Request&, Response& res) { res.set_redirect(to); };
    };
    // The rows form two groups. Catalogue faults have both icons cached, so only the catalogue
    // request can fail. Icon faults serve the unchanged version 3 with icon 1 missing, so the only
    // failure is in fetching that icon.
    const Case cases[] = {
        {"404", status(404), {}, true, "", "WWW error: HTTP status 404"},
        {"500", status(500), {}, true, "", "WWW error: HTTP status 500"},
        {"redirect loop", redirect("/catalog.json"), {}, true, "", "WWW error: Maximum (3) redirects"},
        {"redirect to file:",
         redirect("file:///etc/passwd"),
         {},
         true,
         "",
         "WWW error: Protocol \"file\" not supported"},
        {"slow drip past the timeout",
         [valid](const Request&, Response& res) {
             res.set_chunked_content_provider("application/json",
                                              [valid](std::size_t offset, httplib::DataSink& sink) {
                                                  if (offset >= valid.size()) return false;
                                                  // One byte every 300 ms is about three bytes a
                                                  // second. The one-second low-speed limit ends the
                                                  // transfer before the 1.5-second total does, hence
                                                  // the "too slow" text.
                                                  std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                                  return sink.write(valid.data() + offset, 1);
                                              });
         },
         {},
         true,
         "",
         "WWW error: Operation too slow"},
        {"Content-Length larger than the body",
         [valid](const Request&, Response& res) {
             // Announces 100 bytes more than will be sent and then hangs up, so the client must
             // notice that the body is short even though the JSON it received is complete.
             res.set_content_provider(valid.size() + 100, "application/json",
                                      [valid](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          if (offset >= valid.size()) return false;  // hangs up early
                                          return sink.write(valid.data() + offset, valid.size() - offset);
                                      });
         },
         {},
         true,
         "",
         "WWW error: "},
        {"oversized body, declared", body(std::string(200 << 10, ' ') + valid), {}, true, "", "WWW error: "},
        {"oversized body, undeclared",
         [](const Request&, Response& res) {
             // A chunked answer declares no length, so the client has to count as it reads. Blocks
             // of 16 KiB pass the 64 KiB limit at the fifth, long before the provider would stop
             // at 1 MiB.
             res.set_chunked_content_provider("application/json",
                                              [](std::size_t offset, httplib::DataSink& sink) {
                                                  if (offset >= (std::size_t{1} << 20)) return false;
                                                  const std::string block(16 << 10, ' ');
                                                  return sink.write(block.data(), block.size());
                                              });
         },
         {},
         true,
         "",
         "WWW error: body larger than the limit"},
        {"truncated body",
         [valid](const Request&, Response& res) {
             res.set_chunked_content_provider("application/json",
                                              [valid](std::size_t offset, httplib::DataSink& sink) {
                                                  // Half the catalogue is sent, and the connection
                                                  // then drops without the closing chunk, so the
                                                  // transfer itself counts as failed.
                                                  if (offset > 0)
                                                      return false;  // the connection drops halfway
                                                  return sink.write(valid.data(), valid.size() / 2);
                                              });
         },
         {},
         true,
         "",
         "WWW error: "},
        {"invalid JSON",
         body("{\"Version\": 4, \"AppsList-Android\": [}"),
         {},
         true,
         "",
         "Error parsing downloaded descriptor file"},
        {"JSON nested past the limit",
         body(nested),
         {},
         true,
         "",
         "Error parsing downloaded descriptor file"},
        {"corrupt PNG", body(Catalogue(3, Entries(2))),
         [](const Request&, Response& res) {
             // The eight signature bytes are those of a real PNG and are followed by six bytes of
             // junk. The file looks right at its start and fails only when decoded. The explicit
             // length of 14 covers both parts.
             res.set_content(std::string("\x89PNG\r\n\x1a\nbroken", 14), "image/png");
         },
         false, "", "Failded to load image"},
        {"icon 404", body(Catalogue(3, Entries(2))), status(404), false, "", "WWW error: HTTP status 404"},
        {"icon from a file: address",
         body(Catalogue(3, Entries(2))),
         {},
         false,
         "file:///etc/passwd",
         "WWW error: icon address is not http or https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& f : fs::directory_iterator(data.path())) fs::remove(f.path());
        std::vector<Entry> entries = Entries(2);
        // The bad address goes into the cached catalogue. The served one has the normal address
        // but the same version, so it is not adopted and the cached address is the one tried.
        if (!c.icon1Url.empty()) entries[1].iconUrl = c.icon1Url;
        Write(File(kDescriptorFile), Catalogue(3, entries));
        Write(IconFile(0), Icon(50));
        if (c.icon1Cached) Write(IconFile(1), Icon(51));
        // Entry 0 has its icon, so the first pass shows it and asks the server.
        engine().random().Seed(7);
        server.On("/catalog.json", c.catalogue);
        // A row without its own icon answer gets a good icon of shade 11. The cached one is 51, so
        // a needless fetch would change the folder.
        server.On("/icon1.png", c.icon1 ? c.icon1 : WebServer::Handler([](const Request&, Response& res) {
                      res.set_content(Icon(11), "image/png");
                  }));
        server.Serve("/icon0.png", Icon(10), "image/png");
        // The snapshot comes after the last file is written, so it is exactly the state the fault
        // must leave behind.
        const auto before = Cache();
        NewRun();
        platform::Log::Clear();

        // Logging is switched off here, yet one line is still expected: faults are reported
        // whatever logOn says.
        auto& panel = CreatePanel(false);
        RunUntilIdle();

        // Covers names as well as bytes, so a leftover partial file or a half-written icon fails
        // here too.
        EXPECT_EQ(Cache(), before);
        const auto lines = PrefixedLines();
        // An ASSERT, because the next line reads lines[0], which does not exist when nothing was
        // logged.
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0] + " / " + lines.back());
        EXPECT_EQ(lines[0].rfind(kPrefix + c.line, 0), 0u) << lines[0];
        engine().Destroy(panel.Owner());
        Frame();
    }
}

TEST_F(CrossPromotionTest, EachPanelKeepsItsOwnFilesAndPrefix) {
    struct Case {
        // Each function adds a different handler type and returns it as the shared base, so one
        // loop can set up and check all of them.
        std::function<CrossPromotionHandler&(platform::SceneObject&)> add;
        std::string descriptorFile, iconFile, prefix;
    };
    const Case cases[] = {
        {[](platform::SceneObject& o) -> CrossPromotionHandler& {
             return o.AddComponent<game::IconLinkHandler>();
         },
         "icon_Ads.json", "IconAds_0.png", "NativeAds: "},
        {[](platform::SceneObject& o) -> CrossPromotionHandler& {
             return o.AddComponent<game::GameLink2Handler>();
         },
         "GameLink2_NativeAds.json", "Gamelink2NativeAds_0.png", "NativeAds: "},
        {[](platform::SceneObject& o) -> CrossPromotionHandler& {
             return o.AddComponent<game::GameLink3Handler>();
         },
         "GameLink3_NativeAds.json", "Gamelink3NativeAds_0.png", "NativeAds: "},
    };
    // A single entry leaves nothing to chance: the icon file always ends in _0, and only its stem
    // differs between the panels.
    const std::string catalogue = Catalogue(1, Entries(1));
    server.Serve("/catalog.json", catalogue, "application/json");
    ServeIcons(1, 10);
    // NewRun() is not called between cases and earlier panels stay alive. Each panel must still do
    // its own first download, without relying on what another has fetched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descriptorFile);
        platform::Log::Clear();
        auto& object = engine().CreateObject("Panel");
        object.SetActive(false);
        CrossPromotionHandler& h = c.add(object);
        h.logOn = true;
        // No image, play button or close button is set here, so these cases check only the
        // download, the files and the log prefix.
        h.configFileUrl = server.Url("/catalog.json");
        object.SetActive(true);
        RunUntilIdle();
        EXPECT_EQ(Read(File(c.descriptorFile)), catalogue);
        EXPECT_EQ(Read(File(c.iconFile)), Icon(10));
        EXPECT_TRUE(platform::Log::Contains(c.prefix + "First time file load"));
    }
    // None of the three panels may have written to the self-promotion panel's descriptor.
    EXPECT_FALSE(fs::exists(File(kDescriptorFile)));
}

}  // namespace
