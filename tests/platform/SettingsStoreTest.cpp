/*
 * Checks a key-value settings store from the outside: typed values and defaults in memory,
 * durability of a file across restarts, killed writers and failed writes, recovery from damaged
 * files, and read-only opening. The file tests share one path: build a store or a damaged file in
 * a temporary folder, clear the log, open the path, then compare values, error lines and the files
 * on disk, often closing and reopening to see what really lasted. Error lines live in the log kept
 * by the fixture's engine, so a test clears them just before the step it wants to judge. Stores
 * are closed before their files are read or edited as raw bytes, because recent writes may still
 * sit in sqlite's write-ahead log. Helpers that build damaged input also check that the damage is
 * of the intended kind.
 */
#include "device/TempFolder.h"
#include "store/SettingsStore.h"

#include "StoreTestFiles.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "store/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace platform {
// Readable failure output for entry comparisons (found by argument lookup, so it lives here).
void PrintTo(const StoredEntry& e, std::ostream* os) {
    // Indexed by the numeric value of the kind, so the order must match StoredKind: Int 0, Float
    // 1, String 2. A new kind needs a name here, or printing it reads past the array.
    static constexpr const char* kKinds[] = {"Int", "Float", "String"};
    *os << "{" << e.key << ", " << kKinds[static_cast<int>(e.kind)] << ", \"" << e.text << "\"}";
}
}  // namespace platform

namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::LogLevel;
using platform::SettingsStore;
using platform::StoredEntry;
using platform::StoredKind;
using storetest::ReadBytes;
using storetest::Snapshot;
using storetest::WithSuffix;
using storetest::WriteBytes;

// A fresh folder, removed with everything in it.
struct TempDir : platform::TempFolder {
    TempDir() : platform::TempFolder("settings-store") {}
};

// Copies the text of the error-level lines logged since the last clear. Lines of other levels are
// dropped, so tests can demand an exact count without being upset by informational output.
std::vector<std::string> ErrorLines() {
    std::vector<std::string> errors;
    for (const auto& line : Log::Lines()) {
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Uses the error_code overload so that an absent file gives 0 instead of an exception. Callers can
// then treat a log that was deleted and one that was cut to nothing as the same result.
std::uintmax_t SizeOrZero(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// --- typed values ----------------------------------------------------------------------------

using Value = std::variant<int, float, std::string>;

// One stored value and its expected printed form. The alternatives of Value must stay in the order
// int, float, string, because ExpectedEntries turns the variant's index directly into a
// StoredKind.
struct TypedCase {
    std::string key;
    Value value;
    std::string text;  // how Entries() prints it
};

// Defaults no case stores, so a returned default can never be mistaken for a stored value.
constexpr int kIntDefault = -424242;
// Exactly representable in binary, so a returned default compares equal bit for bit.
constexpr float kFloatDefault = -4.25f;
const std::string kStringDefault = "<default>";

// Built once and shared by the in-memory and the file tests. Keys must be unique, since the store
// holds one value per key while ExpectedEntries makes one entry per case. The order is free,
// because the expected list is sorted later.
const std::vector<TypedCase>& TypedCases() {
    static const std::vector<TypedCase> cases = {
        {"int.zero", 0, "0"},
        {"int.negative", -17, "-17"},
        {"int.min", std::numeric_limits<int>::min(), "-2147483648"},
        {"int.max", std::numeric_limits<int>::max(), "2147483647"},
        {"float.tenth", 0.1f, "0.1"},
        {"float.whole", 3.0f, "3"},  // a whole REAL must still read as a float, never as an int
        {"float.negzero", -0.0f, "-0"},
        {"float.denormal", std::numeric_limits<float>::denorm_min(), "1e-45"},
        {"float.max", std::numeric_limits<float>::max(), "3.4028235e+38"},
        {"float.inf", std::numeric_limits<float>::infinity(), "inf"},
        {"string.empty", std::string(), ""},  // stored empty, not missing: reads "" rather than the default
        {"string.digits", std::string("12"), "12"},  // text that looks like a number stays text
        {"string.utf8", std::string("caf\xc3\xa9 \xe2\x98\x95"), "caf\xc3\xa9 \xe2\x98\x95"},
        {"string.nul", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    return cases;
}

// Picks the setter from the type the variant holds. The setter's result is not looked at here; a
// value that was not stored shows up when ExpectReadsBack reads the key.
void Store(SettingsStore& store, const TypedCase& c) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Compile-time branches are needed because the lambda is instantiated for each
            // alternative, and a plain if would also have to compile calls such as SetInt with a
            // string.
            if constexpr (std::is_same_v<T, int>) store.SetInt(c.key, v);
            if constexpr (std::is_same_v<T, float>) store.SetFloat(c.key, v);
            if constexpr (std::is_same_v<T, std::string>) store.SetString(c.key, v);
        },
        c.value);
}

// The getter of the stored kind returns the value bit for bit; the other two return their defaults.
void ExpectReadsBack(const SettingsStore& store, const TypedCase& c) {
    // Adds the key to any failure below, which would otherwise show only the values and not which
    // case they came from.
    SCOPED_TRACE("key " + c.key);
    EXPECT_TRUE(store.HasKey(c.key));

    // get_if gives null when the case holds another type, and the expected result then becomes the
    // default. For int.max, GetInt must give 2147483647 while GetFloat gives -4.25 and GetString
    // gives "<default>".
    const int* i = std::get_if<int>(&c.value);
    EXPECT_EQ(store.GetInt(c.key, kIntDefault), i ? *i : kIntDefault);

    const float* f = std::get_if<float>(&c.value);
    // Compares bit patterns because == treats -0.0f and 0.0f as equal. A store that lost the sign
    // of float.negzero would pass an ordinary comparison but fails this one.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(c.key, kFloatDefault)),
              std::bit_cast<std::uint32_t>(f ? *f : kFloatDefault));

    const std::string* s = std::get_if<std::string>(&c.value);
    EXPECT_EQ(store.GetString(c.key, kStringDefault), s ? *s : kStringDefault);
}

std::vector<StoredEntry> ExpectedEntries(const std::vector<TypedCase>& cases) {
    std::vector<StoredEntry> entries;
    for (const auto& c : cases) {
        // The index is 0 for int, 1 for float and 2 for string, which must equal the values of
        // StoredKind. For example, float.tenth has index 1 and becomes a Float entry with the text
        // "0.1".
        const auto kind = static_cast<StoredKind>(c.value.index());
        entries.push_back({c.key, kind, c.text});
    }
    // std::string compares its characters as unsigned bytes, the same order the store is expected
    // to list its keys in.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return entries;
}

// Each test runs with an engine of its own: the engine keeps the log lines the tests read.
struct WithEngine : ::testing::Test {
    // As a fixture member it is built before the test body and destroyed after it, so stores local
    // to a body are gone before the engine is. The aliases below give the test suites their own
    // names while sharing this one class.
    platform::Engine engine;
};
using SettingsStoreValues = WithEngine;
using SettingsStoreFile = WithEngine;
using SettingsStoreRecovery = WithEngine;
using SettingsStoreReadOnly = WithEngine;

TEST_F(SettingsStoreValues, TypedRoundTripsAndOtherKindsGiveTheDefault) {
    auto store = SettingsStore::InMemory();
    for (const auto& c : TypedCases()) Store(*store, c);
    for (const auto& c : TypedCases()) ExpectReadsBack(*store, c);
    // The getters alone would not notice a stray extra row or a wrongly printed value; comparing
    // the whole list does.
    EXPECT_EQ(store->Entries(), ExpectedEntries(TypedCases()));
}

TEST_F(SettingsStoreValues, MissingKeysGiveTheDefault) {
    auto store = SettingsStore::InMemory();
    store->SetInt("present", 5);
    store->SetString("other", "x");

    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_EQ(store->GetInt("absent", 7), 7);
    EXPECT_EQ(store->GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("absent", "fallback"), "fallback");
    // Without a second argument the getters fall back to zero, 0.0f and the empty string.
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetFloat("absent"), 0.0f);
    EXPECT_EQ(store->GetString("absent"), "");
    // Lookup is by exact key: no prefix or case folding.
    EXPECT_FALSE(store->HasKey("Present"));
    EXPECT_FALSE(store->HasKey("presen"));
}

TEST_F(SettingsStoreValues, OverwriteReplacesValueAndKind) {
    auto store = SettingsStore::InMemory();
    store->SetInt("volume", 3);
    store->SetInt("volume", 9);
    EXPECT_EQ(store->GetInt("volume", kIntDefault), 9);

    store->SetString("volume", "loud");
    // A key has one kind at a time. After the string is written, the old 9 must not be readable
    // through GetInt, so the default comes back.
    EXPECT_EQ(store->GetInt("volume", kIntDefault), kIntDefault);
    EXPECT_EQ(store->GetString("volume"), "loud");

    store->SetFloat("volume", 0.75f);
    EXPECT_EQ(store->GetString("volume", kStringDefault), kStringDefault);
    EXPECT_EQ(store->GetFloat("volume"), 0.75f);

    // Four writes across three kinds must leave a single row with the last value, not one row per
    // kind.
    EXPECT_EQ(store->Entries(), (std::vector<StoredEntry>{{"volume", StoredKind::Float, "0.75"}}));
}

TEST_F(SettingsStoreValues, EntriesAreSortedByKeyInByteOrder) {
    auto store = SettingsStore::InMemory();
    EXPECT_TRUE(store->Entries().empty());

    // Inserted out of order; byte order puts upper case before lower case and UTF-8 last.
    for (const char* key : {"b", "\xc3\xa9t\xc3\xa9", "a.b", "B", "a", "a0", "", "ab"}) store->SetInt(key, 1);
    std::vector<std::string> keys;
    for (const auto& e : store->Entries()) keys.push_back(e.key);
    // The empty string is a valid key and sorts first. '.' is 0x2e and '0' is 0x30, so "a.b"
    // precedes "a0", and both precede "ab" because 'b' is 0x62. The last key starts with byte
    // 0xc3, which would sort first if bytes were compared as signed.
    EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "a.b", "a0", "ab", "b", "\xc3\xa9t\xc3\xa9"}));
}

TEST_F(SettingsStoreValues, DeleteKeyRemovesOnlyThatKeyAndDeleteAllEmpties) {
    auto store = SettingsStore::InMemory();
    store->SetInt("keep", 1);
    store->SetString("drop", "x");
    store->SetFloat("drop2", 1.5f);

    store->DeleteKey("drop");
    store->DeleteKey("never-stored");  // harmless
    EXPECT_FALSE(store->HasKey("drop"));
    EXPECT_EQ(store->GetString("drop", kStringDefault), kStringDefault);
    EXPECT_EQ(store->GetInt("keep"), 1);
    // Three keys were stored and one was deleted; "keep" and "drop2" remain, and deleting the
    // unknown key changed nothing.
    EXPECT_EQ(store->Entries().size(), 2u);

    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_FALSE(store->HasKey("keep"));

    store->SetInt("keep", 2);  // the store is still usable afterwards
    EXPECT_EQ(store->GetInt("keep"), 2);
}

TEST_F(SettingsStoreValues, NaNIsRefusedWithAnErrorAndTheOldValueKept) {
    // Cleared before the store is created, so the single error demanded below also rules out any
    // error from opening it.
    Log::Clear();
    auto store = SettingsStore::InMemory();
    store->SetFloat("gamma", 1.2f);
    store->SetFloat("gamma", std::numeric_limits<float>::quiet_NaN());

    EXPECT_EQ(store->GetFloat("gamma"), 1.2f);
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "'gamma'")) << errors[0];
}

// --- file store ------------------------------------------------------------------------------

TEST_F(SettingsStoreFile, AcknowledgedWritesSurviveARestart) {
    // Declared before the stores so that it is destroyed after them: the folder is removed only
    // once the files in it are closed. The other file tests keep the same order.
    TempDir dir;
    const fs::path path = dir.path() / "settings.db";
    Log::Clear();
    {
        // The inner scope closes this store before the path is opened again, so the second store
        // gets its values from disk and not from a connection still open.
        auto store = SettingsStore::OpenFile(path);
        for (const auto& c : TypedCases()) Store(*store, c);
        // The key ends at 0, the value its case in TypedCases expects. If the 99 won, the shared
        // checks after reopening would fail.
        store->SetInt("int.zero", 99);  // the last write of a key is the one that counts
        store->SetInt("int.zero", 0);
        store->SetString("temporary", "gone");
        store->DeleteKey("temporary");
    }
    auto reopened = SettingsStore::OpenFile(path);
    for (const auto& c : TypedCases()) ExpectReadsBack(*reopened, c);
    EXPECT_FALSE(reopened->HasKey("temporary"));
    EXPECT_EQ(reopened->Entries(), ExpectedEntries(TypedCases()));

    // A healthy file is never mistaken for a damaged one.
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_FALSE(fs::exists(WithSuffix(path, ".corrupt-1")));
}

TEST_F(SettingsStoreFile, SettersLeaveTheDatabaseFileToCheckpoint) {
    TempDir dir;
    const fs::path path = dir.path() / "settings.db";
    const fs::path wal = WithSuffix(path, "-wal");
    auto store = SettingsStore::OpenFile(path);
    store->SetInt("first", 1);
    // Moves the first write into the database file, so the size taken next is a settled baseline
    // for the burst below.
    store->Checkpoint();
    const auto dbSizeBefore = fs::file_size(path);

    // Enough pages that sqlite's default automatic checkpoint (1000 frames) would have run.
    const std::string padding(300, 'p');
    for (int i = 0; i < 600; ++i) store->SetString("key" + std::to_string(i), padding + std::to_string(i));
    // Must be read before the explicit checkpoint below. The 600 values of a little over 300 bytes
    // need more than 40 pages of 4096 bytes, so folding them in would have to lengthen the file.
    EXPECT_EQ(fs::file_size(path), dbSizeBefore) << "a setter wrote the database file: a checkpoint ran";
    // Guards the check above against passing merely because too little was written. The bound is
    // 4,096,000 bytes, the size of 1000 pages, and the log holds whole pages rather than just the
    // changed values.
    EXPECT_GT(SizeOrZero(wal), 1000u * 4096u);

    const auto walAfterBurst = SizeOrZero(wal);
    store->Checkpoint();
    EXPECT_GT(fs::file_size(path), dbSizeBefore) << "the checkpoint folded the log into the database";
    // After a checkpoint the log is reused from its start, so the same burst does not grow it.
    for (int i = 0; i < 600; ++i)
        store->SetString("key" + std::to_string(i), padding + std::to_string(i + 1));
    // The second burst changes each value (key5 goes from a trailing 5 to 6), so it really writes.
    // The log may stay the same length but must not become longer than after the first burst.
    EXPECT_LE(SizeOrZero(wal), walAfterBurst);
    store.reset();
    // Passes whether closing deletes the log or leaves it empty, since SizeOrZero gives 0 for
    // both.
    EXPECT_EQ(SizeOrZero(wal), 0u) << "closing the store folds and shrinks the log";

    auto reopened = SettingsStore::OpenFile(path);
    // The 600 burst keys plus "first" make 601. The last key must carry the second burst's value,
    // 599 + 1 = 600.
    EXPECT_EQ(reopened->Entries().size(), 601u);
    EXPECT_EQ(reopened->GetString("key599"), padding + "600");
}

// Write number i of the stream; the kind rotates so all three value paths are exercised.
std::string StreamKey(std::uint32_t i) {
    // Adding 1000000 gives the stream's keys equal length, so byte order is also number order:
    // write 12 has the key "w1000012".
    return "w" + std::to_string(1000000 + i);
}
// The value depends only on i, so the parent can recompute what the child wrote without being sent
// it. Write 3 stores the int 22, write 4 the float 4.5 and write 5 the string "value-5".
// ExpectStreamValue must mirror both the rotation and the formulas.
void WriteStreamValue(SettingsStore& store, std::uint32_t i) {
    const std::string key = StreamKey(i);
    switch (i % 3) {
        case 0:
            store.SetInt(key, static_cast<int>(i) * 7 + 1);
            break;
        case 1:
            store.SetFloat(key, static_cast<float>(i) + 0.5f);
            break;
        default:
            store.SetString(key, "value-" + std::to_string(i));
            break;
    }
}
void ExpectStreamValue(const SettingsStore& store, std::uint32_t i) {
    const std::string key = StreamKey(i);
    switch (i % 3) {
        case 0:
            EXPECT_EQ(store.GetInt(key, kIntDefault), static_cast<int>(i) * 7 + 1) << key;
            break;
        case 1:
            EXPECT_EQ(store.GetFloat(key, kFloatDefault), static_cast<float>(i) + 0.5f) << key;
            break;
        default:
            EXPECT_EQ(store.GetString(key, kStringDefault), "value-" + std::to_string(i)) << key;
            break;
    }
}

TEST_F(SettingsStoreFile, KilledWriterLosesNoAcknowledgedWrite) {
    TempDir dir;
    const fs::path path = dir.path() / "settings.db";
    constexpr std::uint32_t kKillAfter = 300;      // acknowledged writes before the kill
    constexpr std::uint32_t kChildLimit = 200000;  // the child stops on its own if never killed

    // The pipe carries the index of each finished write from child to parent. It works as the
    // child's acknowledgement, and it outlives the child: reports already in the pipe can still be
    // read after the kill.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Forks before any store on this path is open. The child opens its own, because an sqlite
    // connection must not be carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With its own copy of the read end open, the child would never notice that the parent had
        // gone and could block for good on a full pipe.
        close(fds[0]);
        auto store = SettingsStore::OpenFile(path);
        for (std::uint32_t i = 0; i < kChildLimit; ++i) {
            WriteStreamValue(*store, i);
            // Reported only after the setter returned: from here on the write must survive.
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
        }
        // _exit skips destructors and the test framework's shutdown. A normal return would run the
        // child's copy of the TempDir destructor and delete the folder the parent is about to
        // inspect.
        _exit(0);
    }
    // The read loop ends at end of file, which comes only when every write end is closed. Keeping
    // this one open would leave the parent waiting forever after the child's death.
    close(fds[1]);

    // Signed and starting at -1, so the first report, index 0, already fits the rule that each
    // report is the previous one plus 1.
    std::int64_t lastReported = -1;
    bool killed = false;
    for (;;) {
        std::uint32_t index = 0;
        const ssize_t got = read(fds[0], &index, sizeof index);
        // A signal can interrupt the read without any data being lost, so it is simply tried
        // again.
        if (got < 0 && errno == EINTR) continue;
        if (got != static_cast<ssize_t>(sizeof index)) break;  // EOF once the child is gone
        if (static_cast<std::int64_t>(index) != lastReported + 1) {
            ADD_FAILURE() << "report " << index << " out of order after " << lastReported;
            kill(child, SIGKILL);
            break;
        }
        lastReported = index;
        // Index 299 is the 300th write and triggers the kill. The loop then keeps reading, because
        // reports still in the pipe are acknowledged writes too; lastReported can therefore end
        // above 299. The flag makes sure the signal is sent once.
        if (!killed && index + 1 >= kKillAfter) {
            kill(child, SIGKILL);  // lands mid-stream, usually inside a setter
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    // Reaps the child before its store is opened, so the writer has fully ended and its file locks
    // are released. The status is also what proves how it died.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Had the child reached its limit or failed to report, it would have exited by itself and the
    // test would say nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped before the kill";
    ASSERT_GE(lastReported + 1, static_cast<std::int64_t>(kKillAfter));

    Log::Clear();
    auto store = SettingsStore::OpenFile(path);
    EXPECT_TRUE(ErrorLines().empty()) << "the killed writer's store was treated as damaged";
    for (std::uint32_t i = 0; i <= static_cast<std::uint32_t>(lastReported); ++i)
        ExpectStreamValue(*store, i);
    // Writes commit in order: at most the one in flight at the kill may be there beyond the reported ones.
    const auto count = static_cast<std::int64_t>(store->Entries().size());
    // Indices start at 0, so with a last report of 310 there must be 311 entries, or 312 if one
    // more write was committed before its report was sent.
    EXPECT_GE(count, lastReported + 1);
    EXPECT_LE(count, lastReported + 2);
}

// Lowers this process's file size limit so writes past it fail as if the disk were full.
class FileSizeLimit {
  public:
    // The limit belongs to the whole process, so while it is lowered it also applies to files
    // other than the store's. Keep the scope as small as the write under test.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Must come before the limit is lowered: with the default action, a write past the limit
        // in between would end the test process. Lift undoes the two in reverse order for the same
        // reason.
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);  // get EFBIG instead of being killed
        rlimit lowered = saved_;
        // Changes only the soft limit. The hard limit stays as it was, because a process without
        // special rights could not raise it again in Lift.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { Lift(); }
    // A copy would restore the limit in its own destructor while the first object was still meant
    // to hold it down.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Does its work once. The destructor calls it too, so lifting early by hand is allowed and the
    // old limit and handler are not set a second time.
    void Lift() {
        if (lifted_) return;
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
        lifted_ = true;
    }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool lifted_ = false;
};

TEST_F(SettingsStoreFile, FailedWriteIsLoggedNotThrownAndLaterWritesWork) {
    TempDir dir;
    const fs::path path = dir.path() / "settings.db";
    auto store = SettingsStore::OpenFile(path);
    store->SetString("before", "kept");
    store->Checkpoint();

    Log::Clear();
    {
        // The limit is 65,536 bytes and the value is 1,048,576, so the write cannot fit whichever
        // file sqlite puts it in. The block ends the limit before the later writes, which must
        // succeed.
        FileSizeLimit limit(rlim_t{64} * 1024);
        // Starts as true so that the false expected below can only come from the setter, not from
        // the initial value.
        bool saved = true;
        EXPECT_NO_THROW(saved = store->SetString("big", std::string(1 << 20, 'x')));
        EXPECT_FALSE(saved) << "a failed write must not be reported as saved";
    }
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "'big'")) << errors[0];
    EXPECT_TRUE(Contains(errors[0], path.string())) << errors[0];
    // The failed write must leave nothing behind, neither a partial value nor an empty one, and
    // must not disturb the earlier key.
    EXPECT_FALSE(store->HasKey("big"));
    EXPECT_EQ(store->GetString("before"), "kept");

    // Uses the same store object on purpose: one failure must not leave it stuck in an unfinished
    // transaction. Reopening afterwards shows that the file itself is still sound.
    EXPECT_TRUE(store->SetInt("after", 1));
    store.reset();
    Log::Clear();
    auto reopened = SettingsStore::OpenFile(path);
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_EQ(reopened->GetInt("after"), 1);
    EXPECT_EQ(reopened->GetString("before"), "kept");
    EXPECT_FALSE(reopened->HasKey("big"));
}

// --- damaged files ---------------------------------------------------------------------------

std::string PseudoRandomBytes(std::size_t n) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. Each call
    // starts the sequence again, so a shorter result is the beginning of a longer one.
    std::mt19937 rng(1234);
    std::string bytes(n, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng() & 0xff);
    return bytes;
}

// A real store of several pages, closed cleanly so everything is in the main file.
void MakeValidStore(const fs::path& path) {
    // The store closes when this function returns, so callers can read or patch the file at once.
    // The 200 values of 200 bytes make 40,000 bytes, about ten pages, enough for a table with rows
    // before and after any one damaged page in its middle.
    auto store = SettingsStore::OpenFile(path);
    for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
}

struct DamageCase {
    const char* name;
    // Receives a path in an empty folder and must leave a file there that the store cannot use as
    // it stands. Anything it opens has to be closed again on return.
    std::function<void(const fs::path&)> damage;
    const char* fault;  // part of the fault sqlite reports, which the log line must name
    std::size_t kept;   // keys still readable, which the fresh store must hold
};

const std::vector<DamageCase>& DamageCases() {
    static const std::vector<DamageCase> cases = {
        {"garbage bytes, with a garbage log beside them",
         [](const fs::path& p) {
             WriteBytes(p, PseudoRandomBytes(4096));
             // Gives the test a log to look for beside the moved file, since a log belongs with
             // its database and must move along with it.
             WriteBytes(WithSuffix(p, "-wal"), PseudoRandomBytes(1000));
         },
         "not a database", 0},
        {"all zeros", [](const fs::path& p) { WriteBytes(p, std::string(8192, '\0')); }, "not a database", 0},
        // Page 3 is the key index's root: the table itself is whole, so every key is kept.
        {"a damaged index page",
         [](const fs::path& p) {
             MakeValidStore(p);
             std::string bytes = ReadBytes(p);
             constexpr std::ptrdiff_t kPage = 4096;  // sqlite's default page size
             // Page numbers start at 1, so page 3 covers bytes 8192 to 12287. The fill byte is not
             // a valid b-tree page type, which makes sqlite report the page as malformed.
             std::fill(bytes.begin() + 2 * kPage, bytes.begin() + 3 * kPage, '\x5a');
             WriteBytes(p, bytes);
         },
         "malformed", 200},
        // The file's header counts three pages; the two still there (the header and the whole table)
        // are read.
        {"cut short to 8,192 bytes, the index page gone",
         [](const fs::path& p) {
             {
                 auto store = SettingsStore::OpenFile(p);
                 // The 15 values take 3000 bytes, so the table fits in one page. The file is then
                 // header, table and index, one page each, and the cut at 8192 removes just the
                 // index.
                 for (int i = 0; i < 15; ++i)
                     store->SetString("key" + std::to_string(i), std::string(200, 'v'));
             }
             fs::resize_file(p, 8192);
         },
         "malformed", 15},
        {"a database of another shape",
         [](const fs::path& p) {
             // A sound sqlite file whose table has the expected name but other columns. It passes
             // as a database and fails only when the store asks for a column of its own.
             auto db = platform::SqliteDatabase::Open(p);
             db.Execute("CREATE TABLE prefs(name TEXT, data BLOB)");
         },
         "no such column", 0},
    };
    return cases;
}

TEST_F(SettingsStoreRecovery, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
    for (const auto& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir.path() / "settings.db";
        c.damage(path);
        // Noted before the open, because recovery moves the log away and its earlier presence
        // could no longer be seen. The bytes of the damaged file are saved here for the same
        // reason.
        const bool hadLog = fs::exists(WithSuffix(path, "-wal"));
        const std::string original = ReadBytes(path);

        Log::Clear();
        std::unique_ptr<SettingsStore> store;
        // A fatal assertion returns from the whole test, so a failure here also skips the damage
        // cases that follow.
        ASSERT_NO_THROW(store = SettingsStore::OpenFile(path));

        const fs::path aside = WithSuffix(path, ".corrupt-1");
        const auto errors = ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(Contains(errors[0], path.string())) << errors[0];
        EXPECT_TRUE(Contains(errors[0], aside.string())) << errors[0];
        EXPECT_TRUE(Contains(errors[0], c.fault)) << errors[0];
        EXPECT_TRUE(Contains(errors[0], "keeping " + std::to_string(c.kept) + " keys")) << errors[0];
        EXPECT_EQ(store->OpenNotices(), errors) << "the player is told what the log says";

        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(ReadBytes(aside), original) << "the damaged file must be kept as it was";
        if (hadLog) {
            EXPECT_TRUE(fs::exists(WithSuffix(aside, "-wal")));
        }

        const auto kept = store->Entries();
        EXPECT_EQ(kept.size(), c.kept);
        // Both building helpers store 200 times 'v', so recovered rows must be complete, not just
        // present. Cases that keep nothing skip the loop.
        for (const auto& e : kept) EXPECT_EQ(e.text, std::string(200, 'v')) << e.key;
        store->SetInt("fresh", 42);
        // Closing and reopening shows that the replacement is a lasting file and that its own open
        // raises no new error.
        store.reset();
        Log::Clear();
        auto reopened = SettingsStore::OpenFile(path);
        EXPECT_EQ(reopened->GetInt("fresh"), 42);
        EXPECT_TRUE(ErrorLines().empty());
    }
}

TEST_F(SettingsStoreRecovery, RepeatedFaultsKeepEveryAsideFile) {
    TempDir dir;
    const fs::path path = dir.path() / "settings.db";
    WriteBytes(
        path,
        "first garbage, long enough to be read as a header............................................");
    // Opening moves the garbage aside and leaves a fresh store at the path. It is closed at once
    // so that the next write can put new garbage in its place.
    SettingsStore::OpenFile(path).reset();
    WriteBytes(
        path,
        "second garbage, long enough to be read as a header...........................................");
    SettingsStore::OpenFile(path).reset();

    EXPECT_TRUE(Contains(ReadBytes(WithSuffix(path, ".corrupt-1")), "first garbage"));
    // The second fault has to take the next free number. Reusing the first name would destroy the
    // earlier file, which may be the only copy of someone's settings.
    EXPECT_TRUE(Contains(ReadBytes(WithSuffix(path, ".corrupt-2")), "second garbage"));
}

// --- a key index that disagrees with its table ------------------------------------------------

// The bytes of one page of a closed store.
struct PageRef {
    std::size_t offset;
    std::size_t size;
};

// Finds the key index through sqlite's own schema table. Patching this one page is enough only
// while the index fits in its root page, which holds for the few keys stored by
// MakeStoreWithStaleIndex.
PageRef IndexPage(const fs::path& path) {
    auto db = platform::SqliteDatabase::Open(path);
    // Closing this helper connection must not fold a log into the file, since the tests want the
    // bytes left as they made them.
    db.SetCheckpointOnClose(false);
    const auto root = std::stoul(db.QueryText("SELECT rootpage FROM sqlite_schema WHERE type = 'index'"));
    const auto size = std::stoul(db.QueryText("PRAGMA page_size"));
    // Root pages are counted from 1: root 3 with 4096-byte pages starts at byte 8192.
    return {(root - 1) * size, size};
}

std::string CheckResult(const fs::path& path, const char* pragma) {
    auto db = platform::SqliteDatabase::Open(path);
    db.SetCheckpointOnClose(false);
    return db.QueryText(pragma);
}

// Saved progress, then one edit of the key index page only; the table rows stay as written. Both
// edits keep the index in key order and well formed, which is why quick_check passes them.
struct StaleIndexCase {
    const char* name;
    // Must keep the page's length. The result is written back over the same span of bytes, and a
    // longer or shorter page would shift everything behind it.
    std::function<void(std::string& page)> patch;
};

// Demands exactly one match, so an edit cannot quietly hit the wrong copy. A fatal failure ends
// only this function, and the caller goes on with the page unchanged.
void ReplaceOnce(std::string& page, const std::string& from, const std::string& to) {
    const auto at = page.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    ASSERT_EQ(page.find(from, at + 1), std::string::npos) << from;
    page.replace(at, from.size(), to);
}

const std::vector<StaleIndexCase>& StaleIndexCases() {
    static const std::vector<StaleIndexCase> cases = {
        {"the index entry names another key", [](std::string& page) { ReplaceOnce(page, "Coins", "Coinz"); }},
        // An index record is the key then the row id (one byte here): swap the two entries' row ids.
        {"two index entries point at each other's rows",
         [](std::string& page) {
             // The added 5 and 11 are the lengths of the two key names, so both positions fall
             // just behind the key text. The names themselves stay put and the index remains
             // sorted, but looking up Coins through it would reach the row of currentMode.
             const auto coins = page.find("Coins") + 5;
             const auto mode = page.find("currentMode") + 11;
             std::swap(page[coins], page[mode]);
         }},
    };
    return cases;
}

void MakeStoreWithStaleIndex(const fs::path& path, const StaleIndexCase& c) {
    {
        auto store = SettingsStore::OpenFile(path);
        store->SetInt("Coins", 50000);
        store->SetInt("currentMode", 2);
        store->SetString("playerName", "Ann");
    }
    const PageRef page = IndexPage(path);
    std::string bytes = ReadBytes(path);
    // The patch sees a copy of the index page alone. The key names also occur in the table rows,
    // so searching the whole file could change the saved data instead of the index.
    std::string indexPage = bytes.substr(page.offset, page.size);
    c.patch(indexPage);
    bytes.replace(page.offset, page.size, indexPage);
    WriteBytes(path, bytes);
    // quick_check does not compare index content with the table, while integrity_check does.
    // Requiring "ok" from the first and not from the second proves that only the index disagrees.
    ASSERT_EQ(CheckResult(path, "PRAGMA quick_check"), "ok")
        << "the damage must be the kind quick_check misses";
    ASSERT_NE(CheckResult(path, "PRAGMA integrity_check"), "ok");
}

TEST_F(SettingsStoreRecovery, StaleKeyIndexIsFoundAtOpenAndEverySavedKeyKept) {
    const std::vector<StoredEntry> saved = {
        {"Coins", StoredKind::Int, "50000"},
        {"currentMode", StoredKind::Int, "2"},
        {"playerName", StoredKind::String, "Ann"},
    };
    for (const auto& c : StaleIndexCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir.path() / "settings.db";
        MakeStoreWithStaleIndex(path, c);

        Log::Clear();
        auto store = SettingsStore::OpenFile(path);
        ASSERT_EQ(store->OpenNotices().size(), 1u);
        const std::string& notice = store->OpenNotices()[0];
        EXPECT_TRUE(Contains(notice, "keeping 3 keys")) << notice;
        EXPECT_TRUE(Contains(notice, WithSuffix(path, ".corrupt-1").string())) << notice;
        // The default of 1000 differs from the saved amount, so a lookup misled by the index would
        // be seen as lost progress.
        EXPECT_EQ(store->GetInt("Coins", 1000), 50000);
        EXPECT_EQ(store->GetInt("currentMode"), 2);
        EXPECT_EQ(store->Entries(), saved);

        // The next save of a key replaces its row rather than adding a second one.
        EXPECT_TRUE(store->SetInt("Coins", 51000));
        store.reset();
        auto reopened = SettingsStore::OpenFile(path);
        EXPECT_TRUE(reopened->OpenNotices().empty());
        EXPECT_EQ(reopened->GetInt("Coins"), 51000);
        // NOT INDEXED makes sqlite scan the table itself. A count taken through the index could
        // report 1 even if the table held two rows for the key.
        EXPECT_EQ(CheckResult(path, "SELECT count(*) FROM prefs NOT INDEXED WHERE key = 'Coins'"), "1");
        EXPECT_EQ(CheckResult(path, "PRAGMA integrity_check"), "ok");
    }
}

TEST_F(SettingsStoreRecovery, RowsAroundADamagedTablePageAreKept) {
    TempDir dir;
    const fs::path path = dir.path() / "settings.db";
    MakeValidStore(path);
    // Zero the table page that holds key100's row (its value follows the key; the index holds keys only).
    std::string bytes = ReadBytes(path);
    // The key name also appears in the index page. Adding the start of the value singles out the
    // table row.
    const auto row = bytes.find("key100" + std::string(20, 'v'));
    ASSERT_NE(row, std::string::npos);
    constexpr std::size_t kPage = 4096;
    // Integer division rounds down to the page start: an offset of 20000 lies in page slot 4, so
    // bytes 16384 up to 20480 are zeroed.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(row / kPage * kPage),
              bytes.begin() + static_cast<std::ptrdiff_t>((row / kPage + 1) * kPage), '\0');
    WriteBytes(path, bytes);

    auto store = SettingsStore::OpenFile(path);
    const auto entries = store->Entries();
    EXPECT_FALSE(store->HasKey("key100"));
    // Rows on pages before and after the damaged one are read.
    EXPECT_TRUE(store->HasKey("key0"));
    EXPECT_TRUE(store->HasKey("key199"));
    // A page holds at most 20 rows of more than 200 bytes, so losing one page leaves about 180 of
    // 200 keys. The bound is loose so that the exact row layout does not matter.
    EXPECT_GT(entries.size(), 150u);
    for (const auto& e : entries) EXPECT_EQ(e.text, std::string(200, 'v')) << e.key;
    ASSERT_EQ(store->OpenNotices().size(), 1u);
    EXPECT_TRUE(Contains(store->OpenNotices()[0], "keeping " + std::to_string(entries.size()) + " keys"))
        << store->OpenNotices()[0];
}

// --- side files and writability ---------------------------------------------------------------

// A store whose writer was killed: its last writes are in the log, beside the shared-memory file.
void MakeKilledWriterStore(const fs::path& path) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SettingsStore::OpenFile(path);
        store->SetInt("Coins", 1800);
        _exit(0);  // no destructor: nothing is checkpointed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms the state the callers rely on: both side files are still there because the child
    // left without closing its store.
    ASSERT_TRUE(fs::exists(WithSuffix(path, "-wal")) && fs::exists(WithSuffix(path, "-shm")));
}

struct SideFileCase {
    const char* name;
    const char* suffix;
    bool withContent;   // a file inside the folder
    const char* fault;  // empty: the store opens; otherwise part of the error that stops the open
};

TEST_F(SettingsStoreRecovery, FolderAtASideFileIsRemovedWhenEmptyOtherwiseTheOpenFails) {
    const std::vector<SideFileCase> cases = {
        {"empty folder at the shared-memory file", "-shm", false, ""},
        {"empty folder at the log", "-wal", false, ""},
        {"folder with a file at the shared-memory file", "-shm", true, "-shm is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir.path() / "settings.db";
        // The temporary store is closed at the end of this statement, so the value is in the main
        // file and the side files can be replaced without losing it.
        SettingsStore::OpenFile(path)->SetInt("Coins", 50000);
        const fs::path side = WithSuffix(path, c.suffix);
        // Does nothing if closing has already removed the file. Either way the name is free for
        // the folder.
        fs::remove(side);
        fs::create_directory(side);
        if (c.withContent) WriteBytes(side / "note", "x");

        Log::Clear();
        // Tests the first character of the text, so an empty string selects the cases in which the
        // store is expected to open.
        if (*c.fault) {
            try {
                SettingsStore::OpenFile(path);
                ADD_FAILURE() << "expected std::runtime_error";
            } catch (const std::runtime_error& e) {
                EXPECT_TRUE(Contains(e.what(), c.fault)) << e.what();
                EXPECT_TRUE(Contains(e.what(), "cannot save")) << e.what();
            }
            // The intact store is left where it is for the player to fix.
            EXPECT_FALSE(fs::exists(WithSuffix(path, ".corrupt-1")));
            fs::remove_all(side);
            // With the obstacle cleared by hand, the same file opens with its value intact, so the
            // refused open cost nothing.
            EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("Coins"), 50000);
            continue;
        }
        auto store = SettingsStore::OpenFile(path);
        ASSERT_EQ(store->OpenNotices().size(), 1u);
        EXPECT_TRUE(Contains(store->OpenNotices()[0], "removed the empty folder " + side.string()))
            << store->OpenNotices()[0];
        EXPECT_FALSE(fs::exists(WithSuffix(path, ".corrupt-1")));
        EXPECT_EQ(store->GetInt("Coins"), 50000);
        // Reading alone would not show that the side file's name is usable again; a save that
        // survives a reopen does.
        EXPECT_TRUE(store->SetInt("Coins", 51000));
        store.reset();
        EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("Coins"), 51000);
    }
}

TEST_F(SettingsStoreReadOnly, ReadsWithoutChangingAnythingOnDisk) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* fault;  // empty: readable, holding Coins=1800 (nothing when the file is empty)
    };
    const std::vector<Case> cases = {
        {"a closed store", [](const fs::path& p) { SettingsStore::OpenFile(p)->SetInt("Coins", 1800); }, ""},
        {"a killed writer's store, its last write in the log", MakeKilledWriterStore, ""},
        {"a store killed before its first write", [](const fs::path& p) { WriteBytes(p, ""); }, ""},
        {"no store at all", [](const fs::path&) {}, "does not exist"},
        {"garbage", [](const fs::path& p) { WriteBytes(p, PseudoRandomBytes(4096)); }, "not a database"},
        {"a folder at the path", [](const fs::path& p) { fs::create_directory(p); }, "is not a file"},
        {"a stale key index", [](const fs::path& p) { MakeStoreWithStaleIndex(p, StaleIndexCases()[0]); },
         "integrity check failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir.path() / "settings.db";
        c.make(path);
        // Taken after the case is built and compared at the end for both outcomes, so a refused
        // open must leave the folder as unchanged as a successful one. For the case with no store,
        // this also shows that none was created.
        const auto before = Snapshot(dir.path());
        if (*c.fault) {
            try {
                SettingsStore::OpenReadOnly(path);
                ADD_FAILURE() << "expected std::runtime_error";
            } catch (const std::runtime_error& e) {
                EXPECT_TRUE(Contains(e.what(), path.string())) << e.what();
                EXPECT_TRUE(Contains(e.what(), c.fault)) << e.what();
            }
        } else {
            auto store = SettingsStore::OpenReadOnly(path);
            // An empty file is accepted as a store without entries; the other readable cases hold
            // the single value 1800, including the one whose write is still in the log.
            const auto saved = fs::file_size(path) == 0
                                   ? std::vector<StoredEntry>{}
                                   : std::vector<StoredEntry>{{"Coins", StoredKind::Int, "1800"}};
            EXPECT_EQ(store->Entries(), saved);
            Log::Clear();
            EXPECT_FALSE(store->SetInt("Coins", 1));
            EXPECT_FALSE(store->DeleteAll());
            // The two refused changes must each log one error. The log was cleared after opening,
            // so nothing earlier is counted.
            EXPECT_EQ(ErrorLines().size(), 2u);
            // Closes the store before the final comparison, so changes made while closing would be
            // caught too.
            store.reset();
        }
        EXPECT_EQ(Snapshot(dir.path()), before);
    }
}

TEST_F(SettingsStoreRecovery, EmptyFileIsAFreshStoreNotAFault) {
    TempDir dir;
    const fs::path path = dir.path() / "settings.db";
    // sqlite takes a file of zero length as a new, empty database, so there is nothing to rescue
    // or move aside.
    WriteBytes(path, "");
    Log::Clear();
    auto store = SettingsStore::OpenFile(path);
    store->SetInt("x", 1);
    EXPECT_EQ(store->GetInt("x"), 1);
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_FALSE(fs::exists(WithSuffix(path, ".corrupt-1")));
}

TEST_F(SettingsStoreRecovery, ThrowsWhenNoStoreCanBeCreated) {
    TempDir dir;
    WriteBytes(dir.path() / "not-a-folder", "x");
    // The parent of this path is a regular file, so no folder or database can be made there. With
    // no store to return, the open has to throw, unlike a failed setter, which logs and returns
    // false.
    const fs::path path = dir.path() / "not-a-folder" / "settings.db";
    try {
        SettingsStore::OpenFile(path);
        FAIL() << "expected std::runtime_error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(Contains(e.what(), path.string())) << e.what();
    }
}

}  // namespace
