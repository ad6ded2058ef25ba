/*
 * Carries out the runner's commands: playing one session, verifying the walkthroughs, opening the
 * window, printing the stored settings and checking the content. The playing commands turn their
 * options and the level table into a configuration, lock the data folder and hand over to the code
 * that plays; what these steps throw ends as a message on stderr. The Check functions test an
 * option's text and return an empty string when it is good, else the rest of a sentence that says
 * what the option takes. In `play` the folder is locked before the stored place is read, and the
 * notices of that read travel with the run.
 */
#include "Runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "AdOptions.h"
#include "Bot.h"
#include "Content.h"
#include "DataFolder.h"
#include "DataFolderLock.h"
#include "HudWatcher.h"
#include "LayoutCheck.h"
#include "PlaySession.h"
#include "Shots.h"
#include "StateHash.h"
#include "Walkthrough.h"
#include "WholeGame.h"
#include "Window.h"
#include "device/DateClock.h"
#include "game/Game.h"
#include "mission/SceneNames.h"
#include "progress/PrefsHandler.h"
#include "render/gl/FontBook.h"
#include "store/SettingsStore.h"

namespace campus {
namespace {

// Turns the end of a run into the process exit code. A failed walkthrough step shares the code of
// a failed level; bad content and an unusable store share the code of a usage fault.
int ExitFor(SessionResult::End end) {
    switch (end) {
        case SessionResult::End::Complete:
            return kExitComplete;
        case SessionResult::End::Failed:
            return kExitFailed;
        case SessionResult::End::Timeout:
            return kExitTimeout;
        case SessionResult::End::StepFailed:
            return kExitFailed;
        case SessionResult::End::BadContent:
            return kExitUsage;
        case SessionResult::End::Unsaved:
            return kExitUnsaved;
        case SessionResult::End::StoreUnusable:
            return kExitUsage;
    }
    return kExitUsage;
}

// The stream's default form drops trailing zeros, so a bound of 900 reads "900", where
// std::to_string would give "900.000000".
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// A finite number in [low, high] (`lowOpen`: above low), spelt as a whole decimal number.
std::string CheckNumber(const std::string& text, double low, bool lowOpen, double high, const char* unit) {
    // With low 0, high 60 and the unit "seconds" this reads "more than 0 up to 60 seconds" when
    // lowOpen is set, else "from 0 to 60 seconds".
    const std::string range = std::string(lowOpen ? "more than " : "from ") + Number(low) +
                              (lowOpen ? " up to " : " to ") + Number(high) + " " + unit;
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use, so "12ms" parses as 12 and is caught
    // by `ptr != end`. It also accepts "inf" and "nan", which the finite test turns away.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
        return "takes a number " + range + ", not \"" + text + "\"";
    if ((lowOpen ? v <= low : v < low) || v > high) return "takes a number " + range + ", not " + text;
    return {};
}

LevelTable TableOrThrow() {
    return ReadLevelTable(ContentDir());
}

// Indices start at 0, so a count of 5 gives "0..4". A count of 0 gives "none" rather than a range
// ending in -1.
std::string Range(int count) {
    return count > 0 ? "0.." + std::to_string(count - 1) : "none";
}

}  // namespace

std::filesystem::path ContentDir() {
    // An empty variable counts as unset, so the folder compiled in through the macro applies then
    // too.
    if (const char* dir = std::getenv("CAMPUS_CONTENT_DIR"); dir && *dir) return dir;
    return CAMPUS_CONTENT_DIR;
}

std::string CheckFrameMs(const std::string& text) {
    return CheckNumber(text, kMinFrameMs, false, kMaxFrameMs, "milliseconds");
}

std::string CheckMaxSeconds(const std::string& text) {
    // The lower bound is open, so 0 is refused while 0.001 passes.
    return CheckNumber(text, 0, true, kMaxGameSeconds, "seconds of game time");
}

std::string CheckSeed(const std::string& text) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    // 18446744073709551616, one past the top, sets `ec` to out of range and is refused instead of
    // wrapping to 0.
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, 10);
    // from_chars takes no sign, prefix or space, so only plain decimal digits get through.
    if (text.empty() || ec != std::errc() || ptr != end)
        return "takes a whole number from 0 to 18446744073709551615, not \"" + text + "\"";
    return {};
}

std::string CheckDataDir(const std::string& text) {
    if (text.empty()) return "takes a folder; leave the option out for the default folder";
    return {};
}

namespace {
// A whole decimal number from `low` to `high`.
std::string CheckWhole(const std::string& text, long long low, long long high, const char* unit) {
    long long v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, 10);
    const std::string range =
        "a whole number from " + std::to_string(low) + " to " + std::to_string(high) + " " + unit;
    // One message serves text that is no number, trailing characters and values out of range. A
    // number too big for long long sets `ec`, so it ends here as well.
    if (text.empty() || ec != std::errc() || ptr != end || v < low || v > high)
        return "takes " + range + ", not \"" + text + "\"";
    return {};
}
}  // namespace

std::string CheckDeviceMemory(const std::string& text) {
    return CheckWhole(text, 1, kMaxDeviceMemoryMB, "(megabytes)");
}

std::string CheckFps(const std::string& text) {
    return CheckWhole(text, 1, kMaxFps, "(frames per second)");
}

std::string CheckIndex(const std::string& text) {
    int v = 0;
    // `digits` is where the first digit must stand: 1 after a minus sign, else 0. A lone "-" has
    // size 1 and an empty text size 0, so the size test refuses both. Negative numbers pass this
    // check, and ModeFault or LevelFault then refuses them with the content's real range.
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, 10);
    // Decimal digits only: no space, sign other than '-', prefix or fraction.
    if (text.size() == digits || ec != std::errc() || ptr != end || text[digits] < '0' || text[digits] > '9')
        return "takes a whole decimal number, not \"" + text + "\"";
    return {};
}

namespace {
// The characters of `text` when it is well-formed UTF-8 of printable characters (no control
// characters, C0, DEL or C1); nullopt otherwise. Overlong forms, surrogates and values past
// U+10FFFF are not well formed.
std::optional<std::size_t> PrintableCharacters(const std::string& text) {
    std::size_t count = 0;
    // `count` goes up by one for each character while `i` moves by the character's bytes, so the
    // pair c3 a9 adds 1 to the count and 2 to `i`.
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t c = 0;
        // The lead byte tells the length. c0 and c1 could only begin overlong forms, and f5 and
        // above only values past U+10FFFF, so they are refused along with stray continuation
        // bytes.
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            c = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            c = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            c = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // A sequence cut short by the end of the text is refused before its missing bytes are
        // read.
        if (i + length > text.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits: c3 a9 starts with 0x03, and 0x03 shifted by
            // six with 0x29 put in gives 0xe9.
            c = (c << 6) | (next & 0x3f);
        }
        // Indexed by length, this is the least value that needs that many bytes. e0 80 80 decodes
        // to 0, which is below 0x800, and so is refused as overlong.
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < smallest[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return std::nullopt;
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return std::nullopt;
        i += length;
    }
    return count;
}
}  // namespace

std::string CheckDeviceModel(const std::string& text) {
    // The limit counts characters, not bytes, so a name in a script that takes three bytes a
    // character may be as long as a Latin one.
    const std::optional<std::size_t> characters = PrintableCharacters(text);
    if (!characters || *characters == 0 || *characters > kMaxDeviceModelLength)
        return "takes a model name of 1 to " + std::to_string(kMaxDeviceModelLength) +
               " printable characters (UTF-8)";
    return {};
}

std::string CheckToday(const std::string& text) {
    // Only the success of the parse matters here; RunPlay parses the text again for its value.
    if (!platform::CalendarDate::Parse(text))
        return "takes a date YYYY-MM-DD (such as 2024-05-01), not \"" + text + "\"";
    return {};
}

namespace {
// Usage faults of a chosen mode and level, naming the content's range; empty when it plays.
// `play` takes the Fight Club too; the window opens the gameplay scene's modes only.
std::string ModeFault(const LevelTable& table, const std::optional<int>& mode, bool withFightClub = false) {
    const int count = withFightClub ? table.PlayableModes() : table.ModeCount();
    // A mode that was not given is no fault: the stored mode or the splash takes its place.
    if (!mode || (*mode >= 0 && *mode < count)) return {};
    return "--mode takes a mode from " + Range(count) + ", not " + std::to_string(*mode);
}
// `level` is an index from 0, unlike the level column of `verify`, which shows the index plus one.
std::string LevelFault(const LevelTable& table, int mode, int level) {
    if (level >= 0 && level < table.LevelCount(mode)) return {};
    return "--level takes a level index of mode " + std::to_string(mode) + " from " +
           Range(table.LevelCount(mode)) + ", not " + std::to_string(level);
}
}  // namespace

// Points the session at the walkthrough path `name` asks for (the first when none is named); false,
// after saying so, when `what` has no such path.
bool ChoosePath(SessionConfig& config, const Walkthrough& walkthrough, const std::optional<std::string>& name,
                const char* what) {
    // Find gives null when there is no such path, and that null stays in config.path, so callers
    // stop on false rather than play without the bot.
    config.path = walkthrough.Find(name);
    if (config.path) return true;
    std::cerr << "campus: " << what << " has no path \"" << name.value_or("") << "\"\n";
    return false;
}

// Plays one session and prints how it ended, as `play` reports every run.
int PlayAndReport(const SessionConfig& config) {
    // The session's lines go to stdout as it plays. Its message goes to stderr, so a script that
    // reads the result lines does not meet it there.
    const SessionResult result = PlaySession(config, std::cout);
    if (!result.message.empty()) std::cerr << "campus: " << result.message << "\n";
    std::cout << "Result: " << ToString(result.end) << " after " << result.gameSeconds << " s of game time\n";
    if (result.stateHash) std::cout << "State: " << HashText(result.stateHash) << "\n";
    return ExitFor(result.end);
}

// ---- the Fight Club ----------------------------------------------------------------------------
namespace {

std::string FightClubLevelFault(const LevelTable& table, int level) {
    const int count = static_cast<int>(table.fightClub.size());
    if (level >= 0 && level < count) return {};
    return "--level takes a Fight Club variant from " + Range(count) + ", not " + std::to_string(level);
}

// Fills in only what makes a session a Fight Club one. RunFightClubPlay and RunVerify add the data
// folder, the timing and the path afterwards.
SessionConfig FightClubConfig(const LevelTable& table, int variant) {
    SessionConfig config;
    config.contentDir = ContentDir();
    config.mode = table.FightClubMode();
    config.level = variant;
    config.scene = game::kFightClubScene;
    return config;
}

}  // namespace

// The player's data folder for one game: made if needed and locked for as long as the game plays.
struct HeldFolder {
    DataFolder data;
    // Empty until HoldFolder succeeds. The lock goes with this object, so a caller keeps the
    // object in scope until the play is over.
    std::optional<DataFolderLock> lock;
};
// Resolves the folder and then locks it. A failure of either is printed here, so the caller only
// has to return its exit code on false.
bool HoldFolder(const std::optional<std::string>& given, HeldFolder& held) {
    try {
        held.data = DataFolder::Resolve(given);
        held.lock.emplace(held.data.Lock());
        return true;
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return false;
    }
}

// The mode and level stored in the folder, read only when a run needs them: that open may be the
// one that repairs the store, and its notices go with the run.
class StoredPlaceReader {
  public:
    explicit StoredPlaceReader(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
    // Throws SettingsStoreError when the store cannot be used.
    const StoredPlace& Get() {
        // The first call opens the store and the result is kept, so a second call neither opens it
        // again nor loses the notices of the first. When the open throws, nothing is kept and a
        // later call tries again.
        if (!place_) place_ = StoredModeAndLevel(dataDir_);
        return *place_;
    }
    std::vector<std::string> Notices() const {
        // Without a read there are no earlier notices, and the session's own open reports what it
        // finds.
        return place_ ? place_->storeNotices : std::vector<std::string>{};
    }

  private:
    std::filesystem::path dataDir_;
    std::optional<StoredPlace> place_;
};

int RunFightClubPlay(const LevelTable& table, const PlayOptions& options) {
    // The folder is held before the variant is known, because the variant may have to come from
    // the store inside it.
    HeldFolder held;
    if (!HoldFolder(options.dataDir, held)) return kExitUsage;
    const DataFolder& data = held.data;
    StoredPlaceReader stored(data.path);
    int variant = 0;
    try {
        // A given variant leaves the store unopened here. Otherwise the stored level index is
        // taken as the variant, whatever mode it was stored for.
        variant = options.level ? *options.level : stored.Get().level;
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return kExitUsage;
    }
    // Checked after the read, since a stored level of a school year can lie past the last variant.
    // The check also keeps the index into table.fightClub below within range.
    if (const std::string fault = FightClubLevelFault(table, variant); !fault.empty()) {
        std::cerr << "campus: " << fault << "\n";
        return kExitUsage;
    }
    SessionConfig config = FightClubConfig(table, variant);
    config.dataDir = data.path;
    config.systemLocale = options.locale;
    config.earlierStoreNotices = stored.Notices();
    // The option counts milliseconds and the session seconds, so 20 becomes 0.02.
    config.frameSeconds = options.frameMs / 1000.0;
    config.maxSeconds = options.maxSeconds;
    config.seed = options.seed;
    if (options.shots) config.shotsDir = *options.shots;
    config.adOutcome = ParseAdOutcome(options.adOutcome).value_or(platform::AdOutcome::Earned);
    // config.path points into this object, so it is declared outside the block below and lives
    // until the session is over.
    Walkthrough walkthrough;
    // Without autoplay config.path stays null and the variant runs with no bot.
    if (options.autoplay) {
        const game::LevelEntry& entry = table.fightClub[static_cast<std::size_t>(variant)];
        try {
            walkthrough =
                Walkthrough::Load(config.contentDir / entry.walkthrough.path, entry.walkthrough.path);
        } catch (const std::exception& e) {
            std::cerr << "campus: " << e.what() << "\n";
            return kExitUsage;
        }
        if (!ChoosePath(config, walkthrough, options.path, "the walkthrough")) return kExitUsage;
    }
    return PlayAndReport(config);
}

// ---- (end of the Fight Club) ----------------------------------------------------------------------

int RunPlay(const PlayOptions& options) {
    // The steps build on each other: the table, the mode against it, the folder and its lock, the
    // settings, the level, then the walkthrough. The data folder is left alone until the mode has
    // passed.
    LevelTable table;
    try {
        table = TableOrThrow();
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return kExitUsage;
    }
    // ---- the Fight Club: the mode after the school years, its variants as levels ----
    const bool fightClub = options.mode && table.IsFightClub(*options.mode);
    // The Fight Club has its own scene and counts its levels as variants, so it leaves before the
    // checks and folder handling of the school years.
    if (fightClub) return RunFightClubPlay(table, options);
    // ---- (end of the Fight Club) ----
    if (const std::string fault = ModeFault(table, options.mode, true); !fault.empty()) {
        std::cerr << "campus: " << fault << "\n";
        return kExitUsage;
    }
    // Its lock lasts to the end of this function and so through the whole play. It is taken before
    // `stored` can open the store, since that open may repair it.
    HeldFolder held;
    if (!HoldFolder(options.dataDir, held)) return kExitUsage;
    const DataFolder& data = held.data;
    StoredPlaceReader stored(data.path);
    SessionConfig config;
    config.contentDir = ContentDir();
    config.dataDir = data.path;
    config.mode = options.mode;
    config.level = options.level;
    config.frameSeconds = options.frameMs / 1000.0;
    config.maxSeconds = options.maxSeconds;
    config.seed = options.seed;
    if (options.shots) config.shotsDir = *options.shots;
    config.adOutcome = ParseAdOutcome(options.adOutcome).value_or(platform::AdOutcome::Earned);
    config.deviceMemoryMB = options.deviceMemory;
    config.deviceModel = options.deviceModel;
    config.systemLocale = options.locale;
    config.online = options.online;
    if (options.today) config.today = platform::CalendarDate::Parse(*options.today);
    config.fps = options.fps;
    // "low" gives 0, "medium" 1 and the remaining choice, "high", 2 without a test of its own.
    // When the option is left out, config.quality stays unset.
    if (options.quality)
        config.quality = *options.quality == "low" ? 0 : *options.quality == "medium" ? 1 : 2;
    // Without a mode or level the game starts as a player's would: at the splash.
    config.fromSplash = !options.mode && !options.level;
    config.autoplay = options.autoplay;

    try {
        if (options.level) {
            // A level without a mode belongs to the stored mode: with mode 1 stored, level 3 is
            // checked against the levels of mode 1. With both given, the store stays closed at
            // this point.
            const int mode = options.mode ? *options.mode : stored.Get().mode;
            if (const std::string fault = LevelFault(table, mode, *options.level); !fault.empty()) {
                std::cerr << "campus: " << fault << "\n";
                return kExitUsage;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return kExitUsage;
    }

    // Both must live until PlayAndReport returns. config.path points into the first, and
    // config.levelPath hands out pointers into the second, whose entries stay where they are as
    // others are added, since std::map does not move its nodes.
    Walkthrough walkthrough;
    std::map<std::pair<int, int>, Walkthrough> levelWalks;
    // From the splash there are two ways to play: a named path walks the menus step by step, and
    // without one the menu pilot chooses the level. levelPath is set in both cases.
    if (options.autoplay && config.fromSplash) {
        if (options.path) {
            try {
                walkthrough = Walkthrough::Load(config.contentDir / kMenuWalkthrough, kMenuWalkthrough);
            } catch (const std::exception& e) {
                std::cerr << "campus: " << e.what() << "\n";
                return kExitUsage;
            }
            if (!ChoosePath(config, walkthrough, options.path, "the menu walkthrough")) return kExitUsage;
        }
        // The level the menu pilot opens is played by its walkthrough's first path.
        config.levelPath = [&table, &levelWalks, content = config.contentDir](int mode,
                                                                              int level) -> const WalkPath* {
            const auto key = std::make_pair(mode, level);
            auto it = levelWalks.find(key);
            // A walkthrough is loaded when its level is first asked for. One that cannot be read
            // is printed and kept as an empty Walkthrough, so the same level does not print the
            // fault again.
            if (it == levelWalks.end()) {
                Walkthrough w;
                try {
                    w = Walkthrough::Load(WalkthroughFile(content, table, mode, level),
                                          table.At(mode, level)->walkthrough.path);
                } catch (const std::exception& e) {
                    std::cerr << "campus: " << e.what() << "\n";
                }
                it = levelWalks.emplace(key, std::move(w)).first;
            }
            return it->second.Find(std::nullopt);
        };
    } else if (options.autoplay) {
        try {
            // Whatever was not given comes from the store. `stored` remembers its read, so asking
            // for both, or asking again after the level check, opens the store once.
            const int mode = options.mode ? *options.mode : stored.Get().mode;
            const int level = options.level ? *options.level : stored.Get().level;
            const auto file = WalkthroughFile(config.contentDir, table, mode, level);
            walkthrough = Walkthrough::Load(file, table.At(mode, level)->walkthrough.path);
        } catch (const std::exception& e) {
            std::cerr << "campus: " << e.what() << "\n";
            return kExitUsage;
        }
        if (!ChoosePath(config, walkthrough, options.path, "the walkthrough")) return kExitUsage;
    }
    // Taken after the steps above, since any of them may have made the read that has notices to
    // pass on.
    config.earlierStoreNotices = stored.Notices();
    return PlayAndReport(config);
}

namespace {

// One row of `verify`: a walkthrough path to play, or a level that has none to play.
struct VerifyJob {
    enum class Kind { Level, FightClub, Menu } kind = Kind::Level;
    // The level is an index from 0, for the Fight Club the variant. A menu walk leaves both at 0.
    int mode = 0, level = 0;
    std::string title;                  // for the pictures' report
    std::shared_ptr<Walkthrough> walk;  // shared by the paths of one file
    // Points into `walk->paths`, which the shared pointer keeps alive while jobs are copied and
    // moved. Null when `status` says why there is nothing to play.
    const WalkPath* path = nullptr;
    std::string status;  // "not authored" or "bad file" when there is nothing to play
};

// Every run `verify` makes, in order: each level's paths, the Fight Club's, then the menu walks.
// A walkthrough that cannot be read is a row of its own and counts in `bad`.
std::vector<VerifyJob> VerifyJobs(const LevelTable& table, const std::filesystem::path& content, int& bad) {
    std::vector<VerifyJob> jobs;
    // `file` finds the walkthrough named `name` (which can fail as reading it can).
    const auto add = [&](VerifyJob job, const auto& file, const std::string& name) {
        // An empty name marks a level without a walkthrough. It gets a row but does not count in
        // `bad`, so it does not fail the verification.
        if (name.empty()) {
            job.status = "not authored";
            jobs.push_back(std::move(job));
            return;
        }
        try {
            // The walkthrough lives on the heap, so the path pointers taken below stay good when
            // the jobs vector grows and moves its elements.
            job.walk = std::make_shared<Walkthrough>(Walkthrough::Load(file(), name));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "campus: %s\n", e.what());
            job.status = "bad file";
            ++bad;
            jobs.push_back(std::move(job));
            return;
        }
        // Each path becomes a job of its own that shares the walkthrough: a file with two paths
        // gives two rows, and one with no paths gives none.
        for (const WalkPath& path : job.walk->paths) {
            VerifyJob run = job;
            run.path = &path;
            jobs.push_back(std::move(run));
        }
    };
    for (int mode = 0; mode < table.ModeCount(); ++mode) {
        for (int level = 0; level < table.LevelCount(mode); ++level) {
            const game::LevelEntry& entry = *table.At(mode, level);
            VerifyJob job;
            job.mode = mode;
            job.level = level;
            job.title =
                game::PrefsHandler::GetModeName(mode) + " " + std::to_string(level + 1) + " " + entry.name;
            // The lambda refers to the loop's variables, which holds because `add` calls it before
            // returning and does not keep it.
            add(
                std::move(job), [&] { return WalkthroughFile(content, table, mode, level); },
                entry.walkthrough.path);
        }
    }
    for (int variant = 0; variant < static_cast<int>(table.fightClub.size()); ++variant) {
        const game::LevelEntry& entry = table.fightClub[static_cast<std::size_t>(variant)];
        VerifyJob job;
        job.kind = VerifyJob::Kind::FightClub;
        job.mode = table.FightClubMode();
        job.level = variant;
        job.title = "FightClub " + std::to_string(variant + 1) + " " + entry.name;
        add(
            std::move(job), [&] { return content / entry.walkthrough.path; }, entry.walkthrough.path);
    }
    VerifyJob menu;
    menu.kind = VerifyJob::Kind::Menu;
    menu.title = "Menu";
    add(
        std::move(menu), [&] { return content / kMenuWalkthrough; }, kMenuWalkthrough);
    return jobs;
}

// Names the folder of one run, for its pictures and, under a named data folder, for its store. The
// job must have a path. Mode 0, level index 2 and a path "main" give "mode0_level3_main", while a
// Fight Club variant keeps its index from 0. Two runs with the same name would share a folder.
std::string ShotsFolder(const VerifyJob& job) {
    switch (job.kind) {
        case VerifyJob::Kind::Level:
            return "mode" + std::to_string(job.mode) + "_level" + std::to_string(job.level + 1) + "_" +
                   job.path->name;
        case VerifyJob::Kind::FightClub:
            return "fightclub_" + std::to_string(job.level) + "_" + job.path->name;
        case VerifyJob::Kind::Menu:
            return "menu_" + job.path->name;
    }
    return "run";
}

}  // namespace

// ---- the whole game in one session ----
int RunWholeGameVerify(const LevelTable& table, const VerifyOptions& options) {
    // Declared before the lock, so the lock is released before this folder goes.
    TempFolder temp;
    WholeGameConfig config;
    config.contentDir = ContentDir();
    try {
        config.dataDir = options.dataDir ? DataFolder::Resolve(options.dataDir).path : temp.path();
        // The run's sums start at a first launch: a folder that has been played in would skew them.
        if (std::filesystem::exists(config.dataDir / game::kSettingsFile))
            throw std::runtime_error("verify --full starts from a fresh data folder; " +
                                     config.dataDir.string() + " already holds a store");
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return kExitUsage;
    }
    std::optional<DataFolderLock> lock;
    try {
        lock.emplace(config.dataDir);
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return kExitUsage;
    }
    config.frameSeconds = options.frameMs / 1000.0;
    config.maxSeconds = options.maxSeconds;
    config.everyLevel = options.everyLevel;
    const WholeGameResult r = PlayWholeGame(table, config, stdout);
    // Mismatches count as faults in any case. Levels without a walkthrough are listed, and become
    // a fault only when every level was asked for.
    std::vector<std::string> faults = r.mismatches;
    if (!r.notAuthored.empty()) {
        std::string list;
        for (const auto& level : r.notAuthored) list += (list.empty() ? "" : ", ") + level;
        std::printf("not authored (no walkthrough to play): %s\n", list.c_str());
        if (options.everyLevel) faults.push_back("levels without a walkthrough: " + list);
    }
    if (faults.empty()) {
        std::printf(
            "verify --full: the whole game played through in one session: %d plays, every check holds\n",
            r.plays);
        return 0;
    }
    // stdout is flushed before the faults go to stderr, so they follow the lines of the play when
    // both streams end in the same place.
    std::fflush(stdout);
    for (const auto& f : faults) std::fprintf(stderr, "campus: %s\n", f.c_str());
    std::printf("verify --full: %zu mismatch%s after %d plays\n", faults.size(),
                faults.size() == 1 ? "" : "es", r.plays);
    return 1;
}
// ---- (end of the whole game) ----

int RunVerify(const VerifyOptions& options) {
    const auto content = ContentDir();
    LevelTable table;
    std::optional<DataFolder> given;
    try {
        table = TableOrThrow();
        // For a whole-game run the folder is not resolved here, since RunWholeGameVerify does that
        // itself and also refuses a folder that already holds a store.
        if (options.dataDir && !options.full) given = DataFolder::Resolve(options.dataDir);
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return kExitUsage;
    }
    if (options.full) return RunWholeGameVerify(table, options);
    // Counts walkthroughs that cannot be read, runs that do not end as expected and a picture
    // report that cannot be written. Anything above 0 makes the exit code 1.
    int bad = 0;
    const std::vector<VerifyJob> jobs = VerifyJobs(table, content, bad);
    // The path column is as wide as the longest path's name.
    int width = 10;
    for (const VerifyJob& job : jobs) {
        // Jobs with nothing to play have no path, hence the test. The column does not get narrower
        // than 10.
        if (job.path) width = std::max(width, static_cast<int>(job.path->name.size()));
    }
    // This header and the two row formats below share their widths, so a change to one belongs in
    // all three.
    std::printf("%-5s %-6s %-*s %-13s %9s %9s\n", "mode", "level", width, "path", "result", "game_s",
                "wall_ms");
    std::vector<ShotsRun> shotRuns;
    // Set only for a layout check, and its being set is what turns the check on for each run in
    // the loop. It is declared outside the loop, so the runs share one set of fonts.
    std::optional<platform::FontBook> fonts;
    if (options.layout) {
        fonts.emplace();
        if (!fonts->HasFont()) {
            std::cerr << "campus: verify --layout measures texts with the UI font, and none is installed\n";
            return kExitUsage;
        }
    }
    const std::vector<LayoutSize> layoutSizes = StandardLayoutSizes();
    int layoutScreens = 0;
    long layoutElements = 0;
    std::vector<std::string> layoutFaults;
    // The runs play the same content: each reads the files again, but parses only what changed.
    const auto parsedFiles = std::make_shared<platform::ParsedFiles>();
    for (const VerifyJob& job : jobs) {
        // Levels are shown counted from 1 while job.level counts from 0, so index 2 prints as 3.
        const std::string modeText = job.kind == VerifyJob::Kind::Menu ? "menu" : std::to_string(job.mode);
        const std::string levelText = job.kind == VerifyJob::Kind::Menu ? "-" : std::to_string(job.level + 1);
        // A job without a path gets its row with the status in the result column, and no session
        // is set up for it. ShotsFolder and the code below would follow the null path.
        if (!job.path) {
            std::printf("%-5s %-6s %-*s %-13s %9s %9s\n", modeText.c_str(), levelText.c_str(), width, "-",
                        job.status.c_str(), "-", "-");
            continue;
        }
        // Each run starts from a fresh store unless the caller named a folder.
        TempFolder temp;
        SessionConfig config;
        switch (job.kind) {
            case VerifyJob::Kind::FightClub:
                // This replaces the whole configuration, so the settings shared by the three kinds
                // are filled in after the switch.
                config = FightClubConfig(table, job.level);
                break;
            case VerifyJob::Kind::Level:
                config.contentDir = content;
                config.mode = job.mode;
                config.level = job.level;
                break;
            case VerifyJob::Kind::Menu:
                config.contentDir = content;
                config.fromSplash = true;
                config.autoplay = true;
                // A fixed day keeps whatever depends on the date the same, whichever day the
                // verification runs.
                config.today = platform::CalendarDate{2024, 5, 1};
                break;
        }
        config.parsedFiles = parsedFiles;
        config.systemLocale = options.locale;
        // A named folder holds one folder per run, made fresh, so every run starts from a new store
        // and the stores stay there to look at.
        config.dataDir = given ? given->path / ShotsFolder(job) : temp.path();
        std::optional<DataFolderLock> lock;
        try {
            if (given) {
                // Only the subfolder of this run is cleared, not the folder the caller named, so
                // other files beside the runs stay.
                std::filesystem::remove_all(config.dataDir);
                std::filesystem::create_directories(config.dataDir);
            }
            lock.emplace(config.dataDir);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "campus: %s\n", e.what());
            return kExitUsage;
        }
        config.path = job.path;
        config.frameSeconds = options.frameMs / 1000.0;
        config.maxSeconds = options.maxSeconds;
        std::string folder;
        if (options.shots) {
            folder = ShotsFolder(job);
            config.shotsDir = std::filesystem::path(*options.shots) / folder;
        }
        // The check and the function that reports its faults refer to variables of this pass, so
        // the configuration that holds them must not outlive it. Its counts are added to the
        // totals once the run is over.
        std::optional<LayoutCheck> layout;
        if (fonts) {
            layout.emplace(*fonts, layoutSizes);
            config.layout = &*layout;
            config.layoutFault = [&](const LayoutFault& f, const std::string& scene, int step,
                                     const std::string& picture) {
                layoutFaults.push_back(job.title + ", path " + job.path->name + ", scene " + scene +
                                       ", step " + std::to_string(step) + ": " + f.Line() +
                                       (picture.empty() ? "" : " [" + picture + "]"));
            };
        }
        // The output of the run is held back and printed only when the run ends other than
        // expected, so the table stays readable.
        std::ostringstream quiet;
        const SessionResult r = PlaySession(config, quiet);
        if (layout) {
            layoutScreens += layout->screens();
            layoutElements += layout->elements();
        }
        // Notices go to stderr for a passing run too, since the held-back output of such a run is
        // not printed.
        for (const auto& notice : r.storeNotices) std::fprintf(stderr, "campus: %s\n", notice.c_str());
        // The ends are compared as words, so a walkthrough that expects "fail" passes when its
        // level is failed, and completing that level counts as bad.
        const bool ok = ToString(r.end) == job.path->expect;
        if (!ok) ++bad;
        std::printf("%-5s %-6s %-*s %-13s %9.1f %9.0f\n", modeText.c_str(), levelText.c_str(), width,
                    job.path->name.c_str(), ToString(r.end).c_str(), r.gameSeconds, r.wallMs);
        if (!ok) {
            // The run's own report shows where it went wrong.
            std::printf("      expected %s%s%s; the run:\n", job.path->expect.c_str(),
                        r.message.empty() ? "" : ": ", r.message.c_str());
            std::fputs(quiet.str().c_str(), stdout);
        }
        if (options.shots)
            shotRuns.push_back(
                {folder, job.title + ": path " + job.path->name,
                 ok ? ToString(r.end) : ToString(r.end) + " (expected " + job.path->expect + ")", ok});
    }
    if (options.shots) {
        try {
            WriteShotsReport(*options.shots, shotRuns);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "campus: %s\n", e.what());
            ++bad;
        }
    }
    if (options.layout) {
        for (const std::string& line : layoutFaults) std::printf("layout: %s\n", line.c_str());
        std::printf("layout: %d screens, %ld elements checked on %zu window shapes: %zu fault%s\n",
                    layoutScreens, layoutElements, layoutSizes.size(), layoutFaults.size(),
                    layoutFaults.size() == 1 ? "" : "s");
    }
    // Layout faults are kept out of `bad`, so the closing line speaks of the walkthroughs alone,
    // while faults of either kind make the exit code 1.
    const bool layoutOk = layoutFaults.empty();
    if (!layoutOk) std::printf("verify: the layout has faults\n");
    std::printf("%s\n", bad == 0 ? "verify: every authored level played as its walkthrough says"
                                 : "verify: some runs did not end as their walkthrough says");
    return bad == 0 && layoutOk ? 0 : 1;
}

namespace {
// Why no window can be opened here, or empty: without an X or Wayland display (and no video driver
// chosen) the window would run on invisibly.
std::string NoDisplay() {
    // One variable with a non-empty value is enough. Only the environment is looked at, so a
    // display that is named but does not answer is not noticed here.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        if (const char* value = std::getenv(name); value && *value) return {};
    }
    return "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); `campus play` "
           "plays "
           "headless, or start a display (scripts/window-under-xvfb runs the window under a virtual one)";
}
}  // namespace

int RunWindowCommand(const WindowCommand& command) {
    // The level choice and the display are checked before the data folder is resolved, so a
    // command that cannot open a window leaves the folder alone.
    try {
        const LevelTable table = TableOrThrow();
        std::string fault = ModeFault(table, command.mode);
        // A level without a mode is taken from mode 0, matching options.place below, and not from
        // the stored mode as in `play`.
        if (fault.empty() && command.level)
            fault = LevelFault(table, command.mode.value_or(0), *command.level);
        if (!fault.empty()) {
            std::cerr << "campus: " << fault << "\n";
            return kExitUsage;
        }
        if (const std::string missing = NoDisplay(); !missing.empty()) {
            std::cerr << "campus: " << missing << "\n";
            return kExitUsage;
        }
        const DataFolder data = DataFolder::Resolve(command.dataDir);
        WindowOptions options;
        // Another game on the folder: the window opens only to say so.
        std::optional<DataFolderLock> lock;
        // A lock that cannot be had does not end the command as it does in `play`; its message
        // goes on to the window in startFault. The optional stands outside this block, so a lock
        // that was taken lasts until RunWindow returns.
        try {
            lock.emplace(data.Lock());
        } catch (const std::exception& e) {
            std::cerr << "campus: " << e.what() << "\n";
            options.startFault = e.what();
        }
        options.contentDir = ContentDir();
        options.dataDir = data.path;
        options.screenshot = command.screenshot;
        options.watch = command.watch;
        // A chosen place goes straight to that level, as `play` does; otherwise the splash.
        if (command.mode || command.level)
            options.place = {command.mode.value_or(0), command.level.value_or(0)};
        return RunWindow(options);
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return kExitUsage;
    }
}

int RunPrefs(const std::optional<std::string>& dataDir) {
    // Read-only: creates no folder and no file, and repairs nothing (the game does that).
    try {
        const DataFolder folder = DataFolder::Locate(dataDir);
        const std::filesystem::path file = folder.SettingsFile();
        // With an error code the status calls do not throw. A folder that does not exist passes
        // the test below and ends in the "nothing saved yet" message.
        std::error_code ec;
        const auto folderStatus = std::filesystem::status(folder.path, ec);
        if (std::filesystem::exists(folderStatus) && !std::filesystem::is_directory(folderStatus))
            throw std::runtime_error("data folder " + folder.path.string() + " is not a folder");
        // symlink_status looks at a link itself, so a store that is a link to a missing file does
        // not count as absent and goes on to the open. Having nothing saved is no fault and gives
        // exit code 0.
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
            std::cerr << "campus: nothing saved yet: no store at " << file.string() << "\n";
            return 0;
        }
        const auto store = platform::SettingsStore::OpenReadOnly(file);
        for (const auto& e : store->Entries()) std::cout << e.key << "=" << e.text << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return kExitUsage;
    }
}

int RunCheck() {
    // Faults go to stderr, one to a line, and the counts to stdout, where the summary appears
    // whether or not there were faults. A single fault is enough for kExitUsage.
    const CheckReport report = CheckContent(ContentDir());
    for (const std::string& f : report.faults) std::cerr << "campus: " << f << "\n";
    std::printf("check: %d scenes, %d levels, %d walkthroughs: %s\n", report.scenes, report.levels,
                report.walkthroughs, report.faults.empty() ? "ok" : "faults found");
    return report.faults.empty() ? 0 : kExitUsage;
}

}  // namespace campus
