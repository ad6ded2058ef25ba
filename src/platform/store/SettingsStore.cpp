#include "store/SettingsStore.h"

#include "core/Log.h"
#include "store/SqliteDatabase.h"
#include "store/StoreSalvage.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Another process (a tool reading the settings) may hold the lock briefly; wait that long, no more,
// because the caller is the main thread.
constexpr int kBusyTimeoutMs = 500;

bool PathExists(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    return fs::status_known(status) && status.type() != fs::file_type::not_found;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// Faults that mean the file at the path cannot serve as our store. Busy, locked, out of memory and
// disk full say nothing about the file itself, so those never move a user's settings aside.
bool MeansFileUnusable(const SqliteError& e) {
    switch (e.PrimaryCode()) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:  // e.g. a directory sits at the path
        case SQLITE_IOERR:     // e.g. a truncated file
        case SQLITE_READONLY:
        case SQLITE_ERROR:  // a database of some other shape, e.g. prefs without our columns
            return true;
        default:
            return false;
    }
}

// "<path>.corrupt-<n>" with the first n that clobbers nothing, so repeated faults keep every old file.
fs::path MoveAside(const fs::path& path) {
    for (int n = 1;; ++n) {
        fs::path aside = WithSuffix(path, ".corrupt-" + std::to_string(n));
        if (PathExists(aside) || PathExists(WithSuffix(aside, "-wal")) ||
            PathExists(WithSuffix(aside, "-shm"))) {
            continue;
        }
        fs::rename(path, aside);
        // The log belongs with its database: left behind, a stale -wal would be replayed into the
        // fresh store.
        for (const char* suffix : {"-wal", "-shm"}) {
            const fs::path from = WithSuffix(path, suffix);
            if (PathExists(from)) fs::rename(from, WithSuffix(aside, suffix));
        }
        return aside;
    }
}

// sqlite messages may span lines; a log line stays one line.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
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
// is found at open, not as every later setter failing.
void ProbeWrite(SqliteDatabase& db) {
    try {
        db.Execute("BEGIN IMMEDIATE");
        const std::string version = db.QueryText("PRAGMA user_version");
        db.Execute("PRAGMA user_version = " + std::to_string(std::stoll(version)));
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

// Names why a store that opened cannot save, from what is on disk; sqlite's own message only
// says "readonly database".
std::string WriteFaultCause(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = WithSuffix(path, suffix);
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(side, ec);
        if (!fs::exists(status)) continue;
        if (!fs::is_regular_file(status)) return " (" + side.string() + " is not a regular file)";
        if (::access(side.c_str(), R_OK | W_OK) != 0) return " (" + side.string() + " is not writable)";
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return " (the folder " + folder.string() + " is not writable)";
    return {};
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
    // No declared type on value: each row keeps the type it was written with (INTEGER, REAL, TEXT).
    db_->Execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)");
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
    // The game must be able to save; a write-protected file is treated like an unreadable one.
    if (db.IsReadOnly()) throw SqliteError(SQLITE_READONLY, "open", "the file is read-only");
    db.SetBusyTimeout(kBusyTimeoutMs);

    // The full check, not quick_check: only it compares the key index with the table, and a stale
    // index entry hides a saved key and lets the next write of it add a second row. The file is small.
    CheckIntegrity(db);
    // A database of another shape fails here, before anything below changes the file.
    if (db.QueryText("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'") == "1")
        db.Prepare("SELECT key, value FROM prefs LIMIT 0");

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
    const bool existed = PathExists(path);
    std::vector<std::string> notices;
    const auto withNotices = [&](std::unique_ptr<SettingsStore> store) {
        store->notices_.insert(store->notices_.begin(), notices.begin(), notices.end());
        return store;
    };

    std::string fault;
    for (bool retried = false;; retried = true) {
        try {
            return withNotices(OpenChecked(path));
        } catch (const StoreNotWritable& e) {
            if (!retried) {
                if (auto removed = RemoveEmptySideFolder(path)) {
                    notices.push_back(*removed);
                    Log::Error(*removed);
                    continue;
                }
            }
            throw std::runtime_error("Settings store " + name + " cannot save: " + e.SqliteMessage() +
                                     WriteFaultCause(path));
        } catch (const SqliteError& e) {
            if (!retried) {
                if (auto removed = RemoveEmptySideFolder(path)) {
                    notices.push_back(*removed);
                    Log::Error(*removed);
                    continue;
                }
            }
            if (!existed || !MeansFileUnusable(e)) {
                throw std::runtime_error("Settings store " + name +
                                         " cannot be opened or created: " + e.SqliteMessage());
            }
            fault = OneLine(e.SqliteMessage());
            break;
        }
    }

    // Read what can still be read before the file moves, so it is read exactly as found.
    const std::vector<SalvagedRow> rows = SalvageRows(path);
    fs::path aside;
    try {
        aside = MoveAside(path);
    } catch (const fs::filesystem_error& e) {
        throw std::runtime_error("Settings store " + name + " is unreadable (" + fault +
                                 ") and could not be moved aside: " + e.code().message());
    }

    std::unique_ptr<SettingsStore> store;
    try {
        store = withNotices(OpenChecked(path));
    } catch (const SqliteError& e) {
        throw std::runtime_error("Settings store " + name + " cannot be created: " + e.SqliteMessage());
    }
    const bool kept = store->Restore(rows);
    store->Notice("Settings store " + name + " is unreadable (" + fault + "); moved it to " + aside.string() +
                  " and started a fresh store, keeping " + std::to_string(kept ? rows.size() : 0) +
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

bool SettingsStore::Restore(const std::vector<SalvagedRow>& rows) {
    if (rows.empty()) return true;
    try {
        db_->Execute("BEGIN IMMEDIATE");
        for (const SalvagedRow& row : rows) {
            SqliteStatement& s = statements_->upsert;
            SqliteResetGuard reset(s);
            s.BindText(1, row.key);
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::int64_t>) s.BindInt64(2, v);
                    if constexpr (std::is_same_v<T, double>) s.BindDouble(2, v);
                    if constexpr (std::is_same_v<T, std::string>) s.BindText(2, v);
                },
                row.value);
            s.Step();
        }
        db_->Execute("COMMIT");
        return true;
    } catch (const SqliteError& e) {
        Notice("Settings store " + name_ +
               ": could not keep the keys read from the damaged file: " + e.SqliteMessage());
        RollBackIfOpen();
        return false;
    }
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::unique_ptr<SettingsStore>(
        new SettingsStore(SqliteDatabase::OpenInMemory(), false, "in-memory"));
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    return ReadValue(statements_->select, name_, key, defaultValue, IntFrom);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    return ReadValue(statements_->select, name_, key, defaultValue, FloatFrom);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return ReadValue(statements_->select, name_, key, std::string(defaultValue), StringFrom);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return ReadValue(statements_->exists, name_, key, false,
                     [](const SqliteStatement&) { return std::optional<bool>(true); });
}

template <typename Run, typename Describe>
bool SettingsStore::Write(Run&& run, Describe&& describe) {
    try {
        run();
    } catch (const SqliteError& e) {
        Log::Error("Settings store " + name_ + ": could not " + describe() + ": " + e.SqliteMessage());
        RollBackIfOpen();
        return false;
    }
    // An autocommit statement that stepped to its end has committed; anything else is a failure.
    if (db_->InTransaction()) {
        Log::Error("Settings store " + name_ + ": could not " + describe() +
                   ": the transaction did not commit");
        RollBackIfOpen();
        return false;
    }
    return true;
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
    return Changed(Write(
                       [&] {
                           SqliteStatement& s = statements_->upsert;
                           SqliteResetGuard reset(s);
                           s.BindText(1, key);
                           s.BindInt64(2, value);
                           s.Step();
                       },
                       [&] { return "save '" + std::string(key) + "'"; }),
                   key);
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Error("Settings store " + name_ + ": could not save '" + std::string(key) +
                   "': NaN cannot be stored");
        return false;
    }
    return Changed(Write(
                       [&] {
                           SqliteStatement& s = statements_->upsert;
                           SqliteResetGuard reset(s);
                           s.BindText(1, key);
                           s.BindDouble(2, static_cast<double>(value));
                           s.Step();
                       },
                       [&] { return "save '" + std::string(key) + "'"; }),
                   key);
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    return Changed(Write(
                       [&] {
                           SqliteStatement& s = statements_->upsert;
                           SqliteResetGuard reset(s);
                           s.BindText(1, key);
                           s.BindText(2, value);
                           s.Step();
                       },
                       [&] { return "save '" + std::string(key) + "'"; }),
                   key);
}

bool SettingsStore::DeleteKey(std::string_view key) {
    return Changed(Write(
                       [&] {
                           SqliteStatement& s = statements_->erase;
                           SqliteResetGuard reset(s);
                           s.BindText(1, key);
                           s.Step();
                       },
                       [&] { return "delete '" + std::string(key) + "'"; }),
                   key);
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
        db_->Checkpoint(SqliteCheckpointMode::Passive);
    } catch (const SqliteError& e) {
        Log::Error("Settings store " + name_ + ": checkpoint failed: " + e.SqliteMessage());
    }
}

}  // namespace platform
