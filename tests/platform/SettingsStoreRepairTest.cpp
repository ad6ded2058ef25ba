// The store's open as the player's files can be found: a repair stopped at any of its steps, faults
// that are not damage (which must leave every file as it was), a log of another database.
#include "StoreTestFiles.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "device/TempFolder.h"
#include "store/SettingsStore.h"
#include "store/SqliteDatabase.h"
#include "store/StoreRepair.h"
#include "store/StoreSalvage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::SettingsStore;
using platform::SettingsStoreError;
using storetest::ReadBytes;
using storetest::Snapshot;
using storetest::WithSuffix;
using storetest::WriteBytes;

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

constexpr int kKeys = 300;

// A store of kKeys keys whose key index is broken: every row can be salvaged, but it must be repaired.
void MakeDamagedStore(const fs::path& path) {
    {
        auto store = SettingsStore::OpenFile(path);
        for (int i = 0; i < kKeys; ++i) store->SetInt("key" + std::to_string(i), i);
    }
    auto db = platform::SqliteDatabase::Open(path);
    db.SetCheckpointOnClose(false);
    const auto root = std::stoul(db.QueryText("SELECT rootpage FROM sqlite_schema WHERE type = 'index'"));
    const auto size = std::stoul(db.QueryText("PRAGMA page_size"));
    std::string bytes = ReadBytes(path);
    bytes.replace((root - 1) * size, size, std::string(size, '\x5a'));
    WriteBytes(path, bytes);
}

void ExpectEveryKey(const SettingsStore& store) {
    int held = 0;
    for (int i = 0; i < kKeys; ++i) held += store.GetInt("key" + std::to_string(i), -1) == i ? 1 : 0;
    EXPECT_EQ(held, kKeys);
}

struct WithEngine : ::testing::Test {
    platform::Engine engine;
};
using SettingsStoreRepair = WithEngine;
using SettingsStoreOpenFaults = WithEngine;

// A kill can land between any two steps of the repair; the next open finds one of these folders.
TEST_F(SettingsStoreRepair, StoppedAtAnyStepTheNextOpenHoldsEveryKey) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> stopAt;  // the steps done before the kill
        const char* notice;                           // part of the first notice of the next open
    };
    const std::vector<Case> cases = {
        {"before anything was written", [](const fs::path&) {}, "keeping 300 keys"},
        {"while the new file was being written",
         [](const fs::path& p) { WriteBytes(WithSuffix(p, ".repair-partial"), "half a file"); },
         "keeping 300 keys"},
        {"with the new file complete, the damaged one still in place",
         [](const fs::path& p) { platform::WriteRepairedStore(p, platform::SalvageRows(p)); },
         "finished a repair that was stopped halfway"},
        {"with the new file complete and the damaged one moved aside",
         [](const fs::path& p) {
             platform::WriteRepairedStore(p, platform::SalvageRows(p));
             platform::MoveStoreAside(p);
         },
         "finished a repair that was stopped halfway"},
        {"with the damaged file moved aside but not its log",
         [](const fs::path& p) {
             platform::WriteRepairedStore(p, platform::SalvageRows(p));
             fs::rename(p, WithSuffix(p, ".corrupt-1"));
         },
         "finished a repair that was stopped halfway"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TempFolder dir("store-repair");
        const fs::path path = dir.path() / "settings.db";
        MakeDamagedStore(path);
        WriteBytes(WithSuffix(path, "-wal"), "");  // the side files a killed game leaves
        c.stopAt(path);

        auto store = SettingsStore::OpenFile(path);
        ASSERT_FALSE(store->OpenNotices().empty());
        EXPECT_TRUE(Contains(store->OpenNotices()[0], c.notice)) << store->OpenNotices()[0];
        ExpectEveryKey(*store);
        EXPECT_FALSE(fs::exists(WithSuffix(path, ".repaired")));
        EXPECT_FALSE(fs::exists(WithSuffix(path, ".repair-partial")));
        // The damaged file is kept, never deleted.
        EXPECT_TRUE(fs::exists(WithSuffix(path, ".corrupt-1")));
        store.reset();
        auto reopened = SettingsStore::OpenFile(path);
        EXPECT_TRUE(reopened->OpenNotices().empty()) << reopened->OpenNotices()[0];
        ExpectEveryKey(*reopened);
    }
}

// A real kill: the child repairs, the parent kills it at a growing delay until a kill lands after the
// repair began and before it was done; the next open must still hold every key.
TEST_F(SettingsStoreRepair, KilledWhileRepairingLosesNoKey) {
    platform::TempFolder dir("store-repair");
    const fs::path path = dir.path() / "settings.db";
    MakeDamagedStore(path);
    const std::string damaged = ReadBytes(path);
    int inside = 0;
    for (int delayUs = 0; delayUs < 40000 && inside < 3; delayUs += 250) {
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        WriteBytes(path, damaged);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore::OpenFile(path);
            _exit(0);
        }
        usleep(static_cast<useconds_t>(delayUs));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const bool midway =
            fs::exists(WithSuffix(path, ".repair-partial")) || fs::exists(WithSuffix(path, ".repaired"));
        if (!midway) continue;
        ++inside;
        SCOPED_TRACE("killed after " + std::to_string(delayUs) + " us");
        auto store = SettingsStore::OpenFile(path);
        ExpectEveryKey(*store);
        if (HasFailure()) return;
    }
    EXPECT_GT(inside, 0) << "no kill landed inside the repair";
}

// --- faults that are not damage ---------------------------------------------------------------

// A valid store, closed, with a key in it.
void MakeStore(const fs::path& path) {
    SettingsStore::OpenFile(path)->SetInt("Coins", 50000);
}

// Runs `open` in a child process, as `uid` when set (root only), and returns what it printed: the
// message of the SettingsStoreError it threw, or "opened".
std::string InChild(const std::function<void()>& open, std::optional<uid_t> uid = std::nullopt) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string said = "opened";
        if (uid && (setgid(*uid) != 0 || setuid(*uid) != 0)) said = "could not change user";
        if (said == "opened") {
            try {
                open();
            } catch (const SettingsStoreError& e) {
                said = e.what();
            } catch (const std::exception& e) {
                said = std::string("not a SettingsStoreError: ") + e.what();
            }
        }
        [[maybe_unused]] const ssize_t n = write(fds[1], said.data(), said.size());
        _exit(0);
    }
    close(fds[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return said;
}

constexpr uid_t kNobody = 65534;

struct FaultCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::vector<const char*> said;           // parts of the error: what is wrong and how to fix it
    std::optional<uid_t> as = std::nullopt;  // the user that opens (only when running as root)
    bool needsRoot = false;                  // the fault can only be made as root (a file of another user)
};

TEST_F(SettingsStoreOpenFaults, NoDamageMovesTheStoreAsideAndEachSaysWhatToDo) {
    const bool root = geteuid() == 0;
    const std::vector<FaultCase> cases = {
        {"a FIFO at the store",
         [](const fs::path& p) { mkfifo(p.c_str(), 0644); },
         {"a FIFO", "move it out of the way"}},
        {"a FIFO at the log",
         [](const fs::path& p) {
             MakeStore(p);
             mkfifo(WithSuffix(p, "-wal").c_str(), 0644);
         },
         {"-wal is not a regular file", "a FIFO"}},
        {"a device at the store",
         [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         {"a character device"}},
        {"a folder at the store", [](const fs::path& p) { fs::create_directory(p); }, {"a folder"}},
        {"a store the player may not read (mode 000)",
         [root](const fs::path& p) {
             MakeStore(p);
             if (root) chown(p.c_str(), kNobody, kNobody);
             chmod(p.c_str(), 0);
         },
         {"may not read and write", "mode 0000", "chmod u+rw"},
         kNobody},
        {"a store of another user",
         [](const fs::path& p) {
             MakeStore(p);
             chmod(p.c_str(), 0600);
         },
         {"belongs to another user", "chown"},
         kNobody,
         true},
        {"a store the player may only read",
         [root](const fs::path& p) {
             MakeStore(p);
             if (root) chown(p.c_str(), kNobody, kNobody);
             chmod(p.c_str(), 0444);
         },
         {"may not read and write", "mode 0444", "chmod u+rw"},
         kNobody},
        {"a full disk (the file size limit reached)", MakeStore, {"free some space", "left as it was"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) continue;  // no file of another user can be made
        platform::TempFolder dir("store-faults");
        // The other user must reach the folder.
        if (root) chmod(dir.path().c_str(), 0777);
        const fs::path path = dir.path() / "settings.db";
        c.make(path);
        const auto before = Snapshot(dir.path());
        const bool fullDisk = std::string(c.name).starts_with("a full disk");
        const std::string said = InChild(
            [&] {
                if (fullDisk) {
                    std::signal(SIGXFSZ, SIG_IGN);
                    const rlimit none{1, 1};
                    setrlimit(RLIMIT_FSIZE, &none);
                }
                SettingsStore::OpenFile(path);
            },
            root ? c.as : std::nullopt);
        EXPECT_TRUE(Contains(said, path.string())) << said;
        for (const char* part : c.said) EXPECT_TRUE(Contains(said, part)) << said;
        EXPECT_EQ(Snapshot(dir.path()), before) << "the files must be left exactly as they were";
        // Once the fault is mended, every saved key is there.
        if (fs::is_regular_file(fs::symlink_status(path))) {
            chmod(path.c_str(), 0644);
            fs::remove(WithSuffix(path, "-wal"));
            EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("Coins"), 50000);
        }
    }
}

TEST_F(SettingsStoreOpenFaults, ALockHeldByAnotherProcessNamesIt) {
    platform::TempFolder dir("store-faults");
    const fs::path path = dir.path() / "settings.db";
    MakeStore(path);
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        auto db = platform::SqliteDatabase::Open(path);
        db.Execute("PRAGMA journal_mode=WAL; BEGIN IMMEDIATE; UPDATE prefs SET value = 1 WHERE key = 'x'");
        [[maybe_unused]] const ssize_t w = write(ready[1], "r", 1);
        char c;
        [[maybe_unused]] const ssize_t r = read(done[0], &c, 1);
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    const auto before = Snapshot(dir.path());
    const std::string said = InChild([&] { SettingsStore::OpenFile(path); });
    EXPECT_TRUE(Contains(said, "held locked by process " + std::to_string(holder))) << said;
    EXPECT_TRUE(Contains(said, "close that program")) << said;
    EXPECT_EQ(Snapshot(dir.path()), before);
    ASSERT_EQ(write(done[1], "d", 1), 1);
    waitpid(holder, nullptr, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
    EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("Coins"), 50000);
}

// --- a log of another database -----------------------------------------------------------------

// A store whose writer was killed after `write`: its last writes are in its log.
void KilledWriter(const fs::path& path, const std::function<void(SettingsStore&)>& write) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SettingsStore::OpenFile(path);
        write(*store);
        _exit(0);  // no destructor: nothing is checkpointed
    }
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
}

TEST_F(SettingsStoreRepair, ALogOfAnotherDatabaseIsMovedAsideNotReplayed) {
    platform::TempFolder dir("store-log");
    const fs::path ours = dir.path() / "ours" / "settings.db";
    const fs::path theirs = dir.path() / "theirs" / "settings.db";
    MakeStore(ours);
    KilledWriter(theirs, [](SettingsStore& s) {
        s.SetInt("Coins", 7);
        s.SetString("other", "player");
    });
    fs::copy_file(WithSuffix(theirs, "-wal"), WithSuffix(ours, "-wal"));

    auto store = SettingsStore::OpenFile(ours);
    ASSERT_EQ(store->OpenNotices().size(), 1u);
    EXPECT_TRUE(Contains(store->OpenNotices()[0], "belongs to another database")) << store->OpenNotices()[0];
    EXPECT_EQ(store->GetInt("Coins"), 50000);
    EXPECT_FALSE(store->HasKey("other"));
    EXPECT_TRUE(fs::exists(WithSuffix(ours, "-wal.foreign-1")));
    EXPECT_FALSE(fs::exists(WithSuffix(ours, ".corrupt-1")));
}

// Its own logs are replayed: a killed game's, also one begun again after a checkpoint.
TEST_F(SettingsStoreRepair, ItsOwnLogIsReplayed) {
    const std::vector<std::pair<const char*, std::function<void(SettingsStore&)>>> cases = {
        {"written after the open", [](SettingsStore& s) { s.SetInt("Coins", 7); }},
        {"written after a checkpoint (a scene load)",
         [](SettingsStore& s) {
             s.SetInt("Coins", 6);
             s.Checkpoint();
             s.SetInt("Coins", 7);
         }},
    };
    for (const auto& [name, write] : cases) {
        SCOPED_TRACE(name);
        platform::TempFolder dir("store-log");
        const fs::path path = dir.path() / "settings.db";
        MakeStore(path);
        KilledWriter(path, write);
        auto store = SettingsStore::OpenFile(path);
        EXPECT_TRUE(store->OpenNotices().empty()) << store->OpenNotices()[0];
        EXPECT_EQ(store->GetInt("Coins"), 7);
    }
}

}  // namespace
