#include "store/SettingsStore.h"

#include "core/Log.h"
#include "store/SqliteDatabase.h"
#include "store/StoreFault.h"
#include "store/StorePaths.h"
#include "store/StoreRepair.h"
#include "store/StoreSalvage.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

namespace fs = std::filesystem;

namespace {

using store_paths::PathExists;
using store_paths::WithSuffix;

// Another process (a tool reading the settings) may hold the lock briefly; wait that long, no more,
// because the caller is the main thread.
constexpr int kBusyTimeoutMs = 500;

// sqlite messages may span lines; a log line stays one line.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

std::int64_t NewIdentity() {
    std::random_device device;
    std::uniform_int_distribution<std::int64_t> pick(1, std::numeric_limits<std::int32_t>::max());
    return pick(device);
}

// The open-time write failed: the file reads but nothing can be saved to it.
class StoreNotWritable : public SqliteError {
  public:
    explicit StoreNotWritable(const SqliteError& e) : SqliteError(e) {}
};

void CheckIntegrity(SqliteDatabase& db) {
    // A few problems are enough to name the damage; the rest would only make the line longer.
    const std::vector<std::string> problems = db.QueryColumn("PRAGMA integrity_check(5)");
    if (problems.size() == 1 && problems[0] == "ok") return;
    std::string text;
    for (const std::string& p : problems) text += (text.empty() ? "" : "; ") + p;
    throw SqliteError(SQLITE_CORRUPT, "integrity_check", "integrity check failed: " + text);
}

// A real write transaction, so a store that reads but cannot save (a side file it may not write)
// is found at open, not as every later setter failing. It also gives a store its identity the
// first time: the header's user_version, which ties a log to the file it belongs to.
void ProbeWrite(SqliteDatabase& db) {
    try {
        db.Execute("BEGIN IMMEDIATE");
        std::int64_t identity = std::stoll(db.QueryText("PRAGMA user_version"));
        if (identity == 0) identity = NewIdentity();
        db.Execute("PRAGMA user_version = " + std::to_string(identity));
        db.Execute("COMMIT");
    } catch (const SqliteError& e) {
        if (db.InTransaction()) {
            try {
                db.Execute("ROLLBACK");
            } catch (const SqliteError&) {
                // The connection is dropped right after; nothing was written.
            }
        }
        throw StoreNotWritable(e);
    }
}

// The identity in the store file's own header (user_version, big-endian at byte 60), read from
// the file as it is on disk; 0 when it has none or is too short to hold a header.
std::uint32_t FileIdentity(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char header[100] = {};
    if (!in.read(header, sizeof header)) return 0;
    if (std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)) return 0;
    std::uint32_t id = 0;
    for (int i = 60; i < 64; ++i) id = (id << 8) | static_cast<unsigned char>(header[i]);
    return id;
}

// A log names no database, so sqlite replays any log it finds beside the file. Every log our store
// writes begins with the header page (the open's probe, the write after a checkpoint), which carries
// the identity: a log whose header page shows another identity is another database's.
class ForeignLog : public std::runtime_error {
  public:
    ForeignLog() : std::runtime_error("the log belongs to another database") {}
};
void CheckLogBelongs(SqliteDatabase& db, const fs::path& path) {
    std::error_code ec;
    const auto logSize = fs::file_size(WithSuffix(path, "-wal"), ec);
    if (ec || logSize == 0) return;
    const std::uint32_t fileIdentity = FileIdentity(path);
    if (fileIdentity == 0) return;  // a store from before identities, or one not checkpointed yet
    const auto seen = static_cast<std::uint32_t>(std::stoll(db.QueryText("PRAGMA user_version")));
    if (seen != fileIdentity) throw ForeignLog();
}

// "<path>-wal.foreign-<n>", the first that clobbers nothing.
fs::path MoveLogAside(const fs::path& path) {
    const fs::path log = WithSuffix(path, "-wal");
    for (int n = 1;; ++n) {
        fs::path aside = WithSuffix(log, ".foreign-" + std::to_string(n));
        if (PathExists(aside)) continue;
        fs::rename(log, aside);
        std::error_code ignored;  // the shared-memory file only indexes the log; sqlite rebuilds it
        fs::remove(WithSuffix(path, "-shm"), ignored);
        SyncFolder(path.has_parent_path() ? path.parent_path() : fs::path("."));
        return aside;
    }
}

// A folder where sqlite keeps its log or shared memory can never hold anything of ours: an empty
// one is a leftover that is safe to remove. Anything else there is left for the player to see.
std::optional<std::string> RemoveEmptySideFolder(const fs::path& path) {
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = WithSuffix(path, suffix);
        std::error_code ec;
        if (!fs::is_directory(fs::symlink_status(side, ec)) || !fs::is_empty(side, ec) || ec) continue;
        if (!fs::remove(side, ec) || ec) continue;
        return "Settings store " + path.string() + ": removed the empty folder " + side.string() +
               " that stood where its " + (suffix[1] == 'w' ? "log" : "shared-memory file") + " belongs";
    }
    return std::nullopt;
}

std::string IntText(std::int64_t value) {
    return std::to_string(value);
}

std::string RealText(double value) {
    char buffer[64];
    std::to_chars_result result{};
    // We store floats; print as float when the value is one, so 0.1f reads "0.1", not 0.10000000149.
    const bool fitsFloat = std::isinf(value) || (std::fabs(value) <= FLT_MAX &&
                                                 static_cast<double>(static_cast<float>(value)) == value);
    if (fitsFloat) {
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    } else {
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    return {buffer, result.ptr};
}

std::optional<int> IntFrom(const SqliteStatement& s) {
    if (s.ColumnType(0) != SqliteType::Integer) return std::nullopt;
    const std::int64_t value = s.ColumnInt64(0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> FloatFrom(const SqliteStatement& s) {
    if (s.ColumnType(0) != SqliteType::Real) return std::nullopt;
    const double value = s.ColumnDouble(0);
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return std::nullopt;  // not a float we wrote
    return static_cast<float>(value);
}

std::optional<std::string> StringFrom(const SqliteStatement& s) {
    if (s.ColumnType(0) != SqliteType::Text) return std::nullopt;
    return s.ColumnText(0);
}

template <typename T, typename Extract>
T ReadValue(SqliteStatement& select, std::string_view name, std::string_view key, T defaultValue,
            Extract&& extract) {
    try {
        SqliteResetGuard reset(select);
        select.BindText(1, key);
        if (!select.Step()) return defaultValue;
        std::optional<T> value = extract(select);
        return value ? std::move(*value) : std::move(defaultValue);
    } catch (const SqliteError& e) {
        Log::Error("Settings store " + std::string(name) + ": could not read '" + std::string(key) +
                   "': " + e.SqliteMessage());
        return defaultValue;
    }
}

}  // namespace

// A row as SQLite holds it: the getters apply the same kind checks to it as to a read of the file.
struct SettingsStore::ReadCache {
    struct Row {
        SqliteType type = SqliteType::Null;
        std::int64_t integer = 0;
        double real = 0;
        std::string text;
    };
    std::map<std::string, Row, std::less<>> rows;

    const Row* Find(std::string_view key) const {
        const auto it = rows.find(key);
        return it == rows.end() ? nullptr : &it->second;
    }
    void Put(std::string_view key, Row row) {
        const auto it = rows.find(key);
        if (it == rows.end()) {
            rows.emplace(std::string(key), std::move(row));
        } else {
            it->second = std::move(row);
        }
    }
    static std::optional<int> IntOf(const Row& r) {
        if (r.type != SqliteType::Integer) return std::nullopt;
        if (r.integer < std::numeric_limits<int>::min() || r.integer > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(r.integer);
    }
    static std::optional<float> FloatOf(const Row& r) {
        if (r.type != SqliteType::Real) return std::nullopt;
        if (std::isfinite(r.real) && std::fabs(r.real) > FLT_MAX)
            return std::nullopt;  // not a float we wrote
        return static_cast<float>(r.real);
    }
    // The row the statement stands on, its value in `column`.
    static Row FromColumn(const SqliteStatement& s, int column) {
        Row row;
        row.type = s.ColumnType(column);
        switch (row.type) {
            case SqliteType::Integer:
                row.integer = s.ColumnInt64(column);
                break;
            case SqliteType::Real:
                row.real = s.ColumnDouble(column);
                break;
            case SqliteType::Text:
                row.text = s.ColumnText(column);
                break;
            default:
                break;
        }
        return row;
    }
};

struct SettingsStore::Statements {
    SqliteStatement select;
    SqliteStatement exists;
    SqliteStatement upsert;
    SqliteStatement erase;
    SqliteStatement eraseAll;
    SqliteStatement entries;
};

SettingsStore::SettingsStore(SqliteDatabase db, bool fileBacked, std::string name)
    : name_(std::move(name)), db_(std::make_unique<SqliteDatabase>(std::move(db))), fileBacked_(fileBacked) {
    db_->Execute(kCreatePrefsTable);
    statements_ = std::make_unique<Statements>(Statements{
        db_->Prepare("SELECT value FROM prefs WHERE key = ?1", true),
        db_->Prepare("SELECT 1 FROM prefs WHERE key = ?1", true),
        db_->Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     true),
        db_->Prepare("DELETE FROM prefs WHERE key = ?1", true),
        db_->Prepare("DELETE FROM prefs", true),
        db_->Prepare("SELECT key, value FROM prefs ORDER BY key", true),
    });
    RereadAll();
}

void SettingsStore::RereadAll() {
    try {
        auto cache = std::make_unique<ReadCache>();
        SqliteStatement& s = statements_->entries;
        SqliteResetGuard reset(s);
        while (s.Step()) cache->Put(s.ColumnText(0), ReadCache::FromColumn(s, 1));
        cache_ = std::move(cache);
    } catch (const SqliteError& e) {
        cache_.reset();
        Log::Error("Settings store " + name_ +
                   ": could not read its keys ahead; reads go to the file: " + e.SqliteMessage());
    }
}

SettingsStore::~SettingsStore() {
    try {
        // At exit the log is folded in and shrunk to nothing.
        if (fileBacked_ && db_->Checkpoint(SqliteCheckpointMode::Truncate).busy) Checkpoint();
    } catch (...) {
        // Nothing useful to do while shutting down; the log is still replayed at the next open.
    }
}

void SettingsStore::Notice(std::string text) {
    Log::Error(text);
    notices_.push_back(std::move(text));
}

std::unique_ptr<SettingsStore> SettingsStore::OpenChecked(const fs::path& path) {
    SqliteDatabase db = SqliteDatabase::Open(path);
    // Until the file has passed every check, closing must not touch it: a damaged file is moved
    // aside exactly as found, with its log, rather than after sqlite replayed or deleted that log.
    db.SetCheckpointOnClose(false);
    // The game must be able to save: a file it may only read is a permission fault to name.
    if (db.IsReadOnly()) throw SqliteError(SQLITE_READONLY, "open", "the file is read-only");
    db.SetBusyTimeout(kBusyTimeoutMs);
    CheckLogBelongs(db, path);

    // The full check, not quick_check: only it compares the key index with the table, and a stale
    // index entry hides a saved key and lets the next write of it add a second row. The file is small.
    CheckIntegrity(db);
    // A database of another shape fails here, before anything below changes the file.
    if (db.QueryText("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'") == "1") {
        try {
            db.Prepare("SELECT key, value FROM prefs LIMIT 0");
        } catch (const SqliteError& e) {
            throw SqliteError(SQLITE_NOTADB, "open",
                              "its prefs table has another shape: " + e.SqliteMessage());
        }
    }

    // WAL + FULL: a commit is one append and one fsync of the log. Automatic checkpoints are off so
    // no setter ever pays for one; Checkpoint() runs them at moments the player cannot feel.
    const std::string mode = db.QueryText("PRAGMA journal_mode=WAL");
    db.Execute("PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0;");
    ProbeWrite(db);

    // Creates the table if missing and prepares every statement.
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore(std::move(db), true, path.string()));
    if (mode != "wal") {
        store->Notice("Settings store " + path.string() +
                      ": write-ahead log unavailable, using journal mode '" + mode + "'");
    }
    store->db_->SetCheckpointOnClose(true);
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const fs::path& path) {
    const std::string name = path.string();
    if (path.has_parent_path()) {
        std::error_code ignored;  // if this fails, the open below fails and says why
        fs::create_directories(path.parent_path(), ignored);
    }
    std::vector<std::string> notices;
    const auto notice = [&](std::string text) {
        Log::Error(text);
        notices.push_back(std::move(text));
    };
    const auto withNotices = [&](std::unique_ptr<SettingsStore> store) {
        store->notices_.insert(store->notices_.begin(), notices.begin(), notices.end());
        return store;
    };
    const auto refuse = [&](const std::string& what) -> SettingsStoreError {
        return SettingsStoreError{"Settings store " + name + " " + what};
    };

    if (auto removed = RemoveEmptySideFolder(path)) notice(*removed);
    // Checked by type before anything opens the path: opening a FIFO to read it waits forever.
    if (const auto what = NotARegularFile(path)) {
        throw refuse("cannot be opened: it is " + *what +
                     ", not a file; move it out of the way (the game "
                     "then starts a fresh store) and start again. It was left as it was");
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = WithSuffix(path, suffix);
        if (const auto what = NotARegularFile(side)) {
            throw refuse("cannot save: " + side.string() + " is not a regular file (it is " + *what +
                         "); move it out of the way and start again. The store was left as it was");
        }
    }
    try {
        if (const auto aside = FinishInterruptedRepair(path)) {
            notice("Settings store " + name + ": finished a repair that was stopped halfway" +
                   (aside->empty() ? std::string() : "; the damaged file is " + aside->string()));
        }
    } catch (const fs::filesystem_error& e) {
        throw refuse("cannot finish the repair that was stopped halfway: " + e.code().message() + " (" +
                     e.path1().string() + ")");
    }
    const bool existed = PathExists(path);
    // A failed open leaves the folder as it found it: side files sqlite made for it go again.
    const bool hadLog = PathExists(WithSuffix(path, "-wal"));
    const bool hadShm = PathExists(WithSuffix(path, "-shm"));
    const auto fail = [&](const std::string& what) -> SettingsStoreError {
        std::error_code ec;
        if (!hadLog && fs::file_size(WithSuffix(path, "-wal"), ec) == 0 && !ec)
            fs::remove(WithSuffix(path, "-wal"), ec);
        if (!hadShm) fs::remove(WithSuffix(path, "-shm"), ec);
        return SettingsStoreError{"Settings store " + name + " " + what};
    };

    std::string fault;
    for (bool logMoved = false;;) {
        try {
            return withNotices(OpenChecked(path));
        } catch (const ForeignLog&) {
            if (logMoved) throw fail("cannot be opened: its log keeps changing under it");
            logMoved = true;
            try {
                const fs::path aside = MoveLogAside(path);
                notice("Settings store " + name +
                       ": the log beside it belongs to another database; moved it to " + aside.string() +
                       " and opened the store without it");
            } catch (const fs::filesystem_error& e) {
                throw fail(
                    "cannot be opened: the log beside it belongs to another database and could not be "
                    "moved aside: " +
                    e.code().message());
            }
        } catch (const StoreNotWritable& e) {
            throw fail("cannot save: " + DescribeFault(path, e));
        } catch (const SqliteError& e) {
            if (!existed || !MeansDamage(e))
                throw fail("cannot be opened or created: " + DescribeFault(path, e));
            fault = OneLine(e.SqliteMessage());
            break;
        }
    }

    // Read what can still be read before anything moves, so it is read exactly as found; the
    // damaged file stays in place until its replacement is complete on the disk.
    const std::vector<SalvagedRow> rows = SalvageRows(path);
    try {
        WriteRepairedStore(path, rows);
    } catch (const SqliteError& e) {
        throw fail("is damaged (" + fault + ") and the " + std::to_string(rows.size()) +
                   " keys read from it could not be written to a new file: " + DescribeFault(path, e));
    } catch (const fs::filesystem_error& e) {
        throw fail("is damaged (" + fault +
                   ") and the keys read from it could not be written to a new file: " + e.code().message());
    }
    fs::path aside;
    try {
        aside = InstallRepairedStore(path);
    } catch (const fs::filesystem_error& e) {
        throw fail("is damaged (" + fault + ") and could not be replaced: " + e.code().message() +
                   "; the keys read from it wait in " + name + ".repaired");
    }

    std::unique_ptr<SettingsStore> store;
    try {
        store = withNotices(OpenChecked(path));
    } catch (const SqliteError& e) {
        throw fail("cannot be opened after its repair: " + DescribeFault(path, e));
    }
    store->Notice("Settings store " + name + " is unreadable (" + fault + "); moved it to " + aside.string() +
                  " and started a fresh store, keeping " + std::to_string(rows.size()) +
                  " keys that could still be read");
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenReadOnly(const fs::path& path) {
    const std::string name = path.string();
    if (!PathExists(path)) throw std::runtime_error("Settings store " + name + " does not exist");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw std::runtime_error("Settings store " + name + " is not a file");
    try {
        // Without a log beside it, or with an empty one (a writer killed as it began), the file alone
        // holds every commit, and sqlite would need to create side files to read it any other way.
        std::error_code sizeError;
        const auto logSize = fs::file_size(WithSuffix(path, "-wal"), sizeError);
        SqliteDatabase db = !sizeError && logSize > 0 ? SqliteDatabase::OpenReadOnly(path)
                                                      : SqliteDatabase::OpenFileOnly(path);
        db.SetBusyTimeout(kBusyTimeoutMs);
        CheckIntegrity(db);
        if (db.QueryText("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'") !=
            "1") {
            // A store whose first open never got as far as its table holds nothing yet.
            if (db.QueryText("SELECT count(*) FROM sqlite_schema") != "0")
                throw SqliteError(SQLITE_ERROR, "open", "it holds no settings table");
            db = SqliteDatabase::OpenInMemory();
        }
        auto store = std::unique_ptr<SettingsStore>(new SettingsStore(std::move(db), false, name));
        // Every write fails, on the file and on the empty stand-in alike.
        store->db_->Execute("PRAGMA query_only = 1");
        return store;
    } catch (const SqliteError& e) {
        throw std::runtime_error("Settings store " + name + " cannot be read: " + OneLine(e.SqliteMessage()));
    }
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::unique_ptr<SettingsStore>(
        new SettingsStore(SqliteDatabase::OpenInMemory(), false, "in-memory"));
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    if (cache_) {
        const ReadCache::Row* row = cache_->Find(key);
        return row ? ReadCache::IntOf(*row).value_or(defaultValue) : defaultValue;
    }
    return ReadValue(statements_->select, name_, key, defaultValue, IntFrom);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    if (cache_) {
        const ReadCache::Row* row = cache_->Find(key);
        return row ? ReadCache::FloatOf(*row).value_or(defaultValue) : defaultValue;
    }
    return ReadValue(statements_->select, name_, key, defaultValue, FloatFrom);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (cache_) {
        const ReadCache::Row* row = cache_->Find(key);
        return row && row->type == SqliteType::Text ? row->text : std::string(defaultValue);
    }
    return ReadValue(statements_->select, name_, key, std::string(defaultValue), StringFrom);
}

bool SettingsStore::HasKey(std::string_view key) const {
    if (cache_) return cache_->Find(key) != nullptr;
    return ReadValue(statements_->exists, name_, key, false,
                     [](const SqliteStatement&) { return std::optional<bool>(true); });
}

void SettingsStore::Remember(bool committed, std::string_view key) {
    if (!cache_ || committed) return;  // a committed write updated the cache itself
    // The write failed: read back what the file holds for the key now.
    try {
        SqliteStatement& select = statements_->select;
        SqliteResetGuard reset(select);
        select.BindText(1, key);
        if (select.Step()) {
            cache_->Put(key, ReadCache::FromColumn(select, 0));
        } else {
            const auto it = cache_->rows.find(key);
            if (it != cache_->rows.end()) cache_->rows.erase(it);
        }
    } catch (const SqliteError& e) {
        Log::Error("Settings store " + name_ + ": could not read '" + std::string(key) +
                   "' back after a failed write; reads go to the file: " + e.SqliteMessage());
        cache_.reset();
    }
}

template <typename Run, typename Describe>
bool SettingsStore::Write(Run&& run, Describe&& describe) {
    try {
        run();
    } catch (const SqliteError& e) {
        WriteFailed("Settings store " + name_ + ": could not " + describe() + ": " + e.SqliteMessage());
        RollBackIfOpen();
        return false;
    }
    // An autocommit statement that stepped to its end has committed; anything else is a failure.
    if (db_->InTransaction()) {
        WriteFailed("Settings store " + name_ + ": could not " + describe() +
                    ": the transaction did not commit");
        RollBackIfOpen();
        return false;
    }
    return true;
}

void SettingsStore::WriteFailed(std::string line) {
    Log::Error(line);
    ++failedWrites_;
    lastWriteFault_ = std::move(line);
}

void SettingsStore::RollBackIfOpen() {
    // A failed autocommit statement normally rolls itself back; if sqlite left the transaction open,
    // every later write would pile into it uncommitted, so end it here.
    if (!db_->InTransaction()) return;
    try {
        db_->Execute("ROLLBACK");
    } catch (const SqliteError& e) {
        Log::Error("Settings store " + name_ +
                   ": rollback after a failed write failed: " + e.SqliteMessage());
    }
}

bool SettingsStore::Changed(bool committed, std::string_view key) {
    if (committed) keyChanged_.Invoke(key);
    return committed;
}

bool SettingsStore::SetInt(std::string_view key, int value) {
    const bool committed = Write(
        [&] {
            SqliteStatement& s = statements_->upsert;
            SqliteResetGuard reset(s);
            s.BindText(1, key);
            s.BindInt64(2, value);
            s.Step();
        },
        [&] { return "save '" + std::string(key) + "'"; });
    if (committed && cache_) cache_->Put(key, {SqliteType::Integer, value, 0, {}});
    Remember(committed, key);
    return Changed(committed, key);
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        WriteFailed("Settings store " + name_ + ": could not save '" + std::string(key) +
                    "': NaN cannot be stored");
        return false;
    }
    const bool committed = Write(
        [&] {
            SqliteStatement& s = statements_->upsert;
            SqliteResetGuard reset(s);
            s.BindText(1, key);
            s.BindDouble(2, static_cast<double>(value));
            s.Step();
        },
        [&] { return "save '" + std::string(key) + "'"; });
    if (committed && cache_) cache_->Put(key, {SqliteType::Real, 0, static_cast<double>(value), {}});
    Remember(committed, key);
    return Changed(committed, key);
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    const bool committed = Write(
        [&] {
            SqliteStatement& s = statements_->upsert;
            SqliteResetGuard reset(s);
            s.BindText(1, key);
            s.BindText(2, value);
            s.Step();
        },
        [&] { return "save '" + std::string(key) + "'"; });
    if (committed && cache_) cache_->Put(key, {SqliteType::Text, 0, 0, std::string(value)});
    Remember(committed, key);
    return Changed(committed, key);
}

bool SettingsStore::DeleteKey(std::string_view key) {
    const bool committed = Write(
        [&] {
            SqliteStatement& s = statements_->erase;
            SqliteResetGuard reset(s);
            s.BindText(1, key);
            s.Step();
        },
        [&] { return "delete '" + std::string(key) + "'"; });
    if (committed && cache_) {
        const auto it = cache_->rows.find(key);
        if (it != cache_->rows.end()) cache_->rows.erase(it);
    }
    Remember(committed, key);
    return Changed(committed, key);
}

bool SettingsStore::DeleteAll() {
    // Listeners hear each removed key by name, so the keys are read before they go.
    const std::vector<StoredEntry> removed = keyChanged_.Empty() ? std::vector<StoredEntry>{} : Entries();
    const bool committed = Write(
        [&] {
            SqliteStatement& s = statements_->eraseAll;
            SqliteResetGuard reset(s);
            s.Step();
        },
        [] { return std::string("delete all keys"); });
    if (cache_) {
        if (committed) {
            cache_->rows.clear();
        } else {
            RereadAll();
        }
    }
    if (committed) {
        for (const StoredEntry& entry : removed) keyChanged_.Invoke(entry.key);
    }
    return committed;
}

std::vector<StoredEntry> SettingsStore::Entries() const {
    std::vector<StoredEntry> entries;
    SqliteStatement& s = statements_->entries;
    try {
        SqliteResetGuard reset(s);
        while (s.Step()) {
            // Only NULL or BLOB values (never written by us) fall through; they have no kind to report.
            switch (s.ColumnType(1)) {
                case SqliteType::Integer:
                    entries.push_back({s.ColumnText(0), StoredKind::Int, IntText(s.ColumnInt64(1))});
                    break;
                case SqliteType::Real:
                    entries.push_back({s.ColumnText(0), StoredKind::Float, RealText(s.ColumnDouble(1))});
                    break;
                case SqliteType::Text:
                    entries.push_back({s.ColumnText(0), StoredKind::String, s.ColumnText(1)});
                    break;
                default:
                    break;
            }
        }
    } catch (const SqliteError& e) {
        Log::Error("Settings store " + name_ + ": could not list entries: " + e.SqliteMessage());
        return {};
    }
    return entries;
}

void SettingsStore::Checkpoint() {
    if (!fileBacked_) return;
    try {
        // PASSIVE keeps the log file's size: the writes after it reuse the log from its start
        // instead of growing a fresh file, which is what makes each commit's fsync cheap.
        const SqliteCheckpointResult done = db_->Checkpoint(SqliteCheckpointMode::Passive);
        // A complete checkpoint lets the next write start the log over. Make that write the
        // header page, so every log this store leaves carries its identity (CheckLogBelongs).
        if (!done.busy && done.checkpointedFrames == done.logFrames && done.logFrames > 0)
            db_->Execute("PRAGMA user_version = " + db_->QueryText("PRAGMA user_version"));
    } catch (const SqliteError& e) {
        Log::Error("Settings store " + name_ + ": checkpoint failed: " + e.SqliteMessage());
    }
}

}  // namespace platform
