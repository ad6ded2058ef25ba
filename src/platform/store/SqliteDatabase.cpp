/*
 * Wraps sqlite3 connections and prepared statements in move-only owners and turns failing sqlite
 * result codes into SqliteError. The Open functions choose flags or URI parameters and go through
 * OpenWith, which yields an owned connection. Prepare compiles SQL on that connection into a
 * SqliteStatement, which is then bound, stepped, read column by column and reset before reuse. A
 * statement owns its sqlite3_stmt but only borrows the connection pointer, which it uses to fetch
 * error text.
 */
#include "store/SqliteDatabase.h"

#include <sqlite3.h>

#include <climits>
#include <utility>

namespace platform {
namespace {

// For example, context "open a.db" with code 14 gives "open a.db: unable to open database file
// (sqlite code 14)".
std::string ComposeWhat(int code, const std::string& context, const std::string& sqliteMessage) {
    return context + ": " + sqliteMessage + " (sqlite code " + std::to_string(code) + ")";
}

// Returns -1 for text that is too long. Callers must test for it before calling sqlite, which
// takes a negative length to mean "read up to the first NUL", and a string_view need not have one.
int CheckedLength(std::string_view text) {
    // sqlite takes lengths as int; anything larger is refused instead of silently truncated.
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return -1;
    return static_cast<int>(text.size());
}

// A file name as a URI ("file:...") with every byte outside the unreserved set percent-encoded, so
// no path can smuggle in a query parameter of its own.
std::string FileUri(const std::filesystem::path& path, std::string_view parameters) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // The bytes are read as unsigned char so that those above 0x7F stay positive; a negative value
    // would index kHex out of range below.
    for (const unsigned char c : path.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '.' || c == '-' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            // High half first, then low: a space (0x20) becomes "%20" and '?' (0x3F) becomes
            // "%3F".
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    uri += '?';
    // The parameters are appended as given, so the caller passes them already in URI form.
    uri += parameters;
    return uri;
}

}  // namespace

// The base class is built first and reads sqliteMessage by reference, so moving the string into
// the member afterwards is fine.
SqliteError::SqliteError(int code, const std::string& context, std::string sqliteMessage)
    : std::runtime_error(ComposeWhat(code, context, sqliteMessage)),
      code_(code),
      sqliteMessage_(std::move(sqliteMessage)) {}

// --- SqliteStatement ------------------------------------------------------------------------

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

// The source is left with null pointers, so only one object finalizes the statement; finalizing
// null does nothing.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

// Must run right after the failing call, because sqlite3_errmsg describes the connection's most
// recent one. Without a connection, the generic text for the code is used instead. The SQL is
// added when there is a statement, as in "step 'SELECT 1'".
void SqliteStatement::Fail(int code, std::string_view what) const {
    const char* sql = stmt_ ? sqlite3_sql(stmt_) : nullptr;
    std::string context(what);
    if (sql) context += std::string(" '") + sql + "'";
    throw SqliteError(code, context, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
}

void SqliteStatement::BindInt64(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(stmt_, index, static_cast<sqlite3_int64>(value));
    if (rc != SQLITE_OK) Fail(rc, "bind");
}

void SqliteStatement::BindDouble(int index, double value) {
    const int rc = sqlite3_bind_double(stmt_, index, value);
    if (rc != SQLITE_OK) Fail(rc, "bind");
}

void SqliteStatement::BindText(int index, std::string_view value) {
    const int length = CheckedLength(value);
    // Thrown directly rather than through Fail: sqlite was not called, so the connection's message
    // would belong to some earlier call.
    if (length < 0) throw SqliteError(SQLITE_TOOBIG, "bind", "text too long");
    const int rc = sqlite3_bind_text(stmt_, index, value.data(), length, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) Fail(rc, "bind");
}

void SqliteStatement::BindNull(int index) {
    const int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK) Fail(rc, "bind");
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Everything but a row or completion ends here, a busy database included. Fail does not
    // return, so no value is needed after it.
    Fail(rc, "step");
}

void SqliteStatement::Reset() noexcept {
    if (!stmt_) return;
    // sqlite3_reset repeats the last step's error code; that error was already reported by Step().
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the bound values; clearing sets them to NULL, so the next use cannot
    // pick up an old one.
    sqlite3_clear_bindings(stmt_);
}

// Ask for the type before reading the column as something else: after a conversion sqlite leaves
// the reported type undefined.
SqliteType SqliteStatement::ColumnType(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return SqliteType::Integer;
        case SQLITE_FLOAT:
            return SqliteType::Real;
        case SQLITE_TEXT:
            return SqliteType::Text;
        case SQLITE_BLOB:
            return SqliteType::Blob;
        default:
            return SqliteType::Null;
    }
}

std::int64_t SqliteStatement::ColumnInt64(int column) const {
    return static_cast<std::int64_t>(sqlite3_column_int64(stmt_, column));
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string SqliteStatement::ColumnText(int column) const {
    // Text first, then its length: the byte count is only meaningful after the text conversion.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int bytes = sqlite3_column_bytes(stmt_, column);
    // SQL NULL comes back as a null pointer and turns into "", so only ColumnType can tell it from
    // an empty string.
    if (!text) return {};
    return {text, static_cast<std::size_t>(bytes)};
}

// --- SqliteDatabase -------------------------------------------------------------------------

SqliteDatabase SqliteDatabase::OpenWith(const std::string& name, int flags, std::string_view displayName) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite usually hands back a handle even on failure; it carries the detailed message.
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        // The message and code were copied out above because closing frees the handle they come
        // from.
        sqlite3_close_v2(db);
        throw SqliteError(code, "open " + std::string(displayName), std::move(message));
    }
    // From here on result codes carry the detail in their upper bits: a read error is 266, whose
    // low byte, 10, is the primary code SQLITE_IOERR.
    sqlite3_extended_result_codes(db, 1);
    return SqliteDatabase(db);
}

SqliteDatabase SqliteDatabase::Open(const std::filesystem::path& path) {
    // NOMUTEX: each connection is used from one thread only, so sqlite's per-call locking is waste.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    return OpenWith(path.string(), flags, path.string());
}

SqliteDatabase SqliteDatabase::OpenReadOnly(const std::filesystem::path& path) {
    // An existing shared-memory file is opened for writing, so a stale one left by a killed writer
    // can be rebuilt (only read, sqlite would wait seconds on it and give up). A missing one is not
    // created: readonly_shm builds the log's index in private memory instead.
    std::filesystem::path shm = path;
    // += appends to the file name itself, giving "a.db-shm"; /= would name a child of "a.db".
    shm += "-shm";
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing. If the lookup
    // fails, the file counts as missing and readonly_shm is chosen.
    const bool shmExists = std::filesystem::exists(std::filesystem::symlink_status(shm, ec));
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    SqliteDatabase db =
        OpenWith(FileUri(path, shmExists ? "mode=ro" : "mode=ro&readonly_shm=1"), flags, path.string());
    db.SetCheckpointOnClose(false);
    return db;
}

SqliteDatabase SqliteDatabase::OpenFileOnly(const std::filesystem::path& path) {
    // immutable: sqlite takes no locks and opens no side file, so a broken log cannot stop the read.
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    return OpenWith(FileUri(path, "mode=ro&immutable=1"), flags, path.string());
}

SqliteDatabase SqliteDatabase::OpenInMemory() {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_MEMORY;
    return OpenWith(":memory:", flags, "in-memory database");
}

SqliteDatabase::~SqliteDatabase() {
    Close();
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    if (this != &other) {
        // The connection held so far is closed first, or its handle would leak when overwritten.
        Close();
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

void SqliteDatabase::Close() noexcept {
    // close_v2 defers the real close until any statement still alive is finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteDatabase::Execute(std::string_view sql) {
    // sqlite3_exec needs NUL-terminated text, which a string_view does not promise. It stops at
    // the first failing statement; earlier ones keep their effect unless the SQL opened a
    // transaction.
    const std::string text(sql);
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        // Freed only after the text was copied into message; sqlite3_free accepts null.
        sqlite3_free(error);
        throw SqliteError(sqlite3_extended_errcode(db_), "exec '" + text + "'", std::move(message));
    }
}

std::string SqliteDatabase::QueryText(std::string_view sql) {
    SqliteStatement stmt = Prepare(sql);
    // Only the first row is fetched. The local statement is finalized on return, which ends the
    // read.
    if (!stmt.Step()) return {};
    return stmt.ColumnText(0);
}

std::vector<std::string> SqliteDatabase::QueryColumn(std::string_view sql) {
    SqliteStatement stmt = Prepare(sql);
    std::vector<std::string> rows;
    while (stmt.Step()) rows.push_back(stmt.ColumnText(0));
    return rows;
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql, bool longLived) {
    const int length = CheckedLength(sql);
    if (length < 0) throw SqliteError(SQLITE_TOOBIG, "prepare", "statement too long");
    sqlite3_stmt* stmt = nullptr;
    const unsigned flags = longLived ? SQLITE_PREPARE_PERSISTENT : 0u;
    const int rc = sqlite3_prepare_v3(db_, sql.data(), length, flags, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw SqliteError(sqlite3_extended_errcode(db_), "prepare '" + std::string(sql) + "'",
                          sqlite3_errmsg(db_));
    }
    // SQL that is blank or only a comment compiles without error to a null statement, which
    // Valid() reports as false.
    return {db_, stmt};
}

SqliteCheckpointResult SqliteDatabase::Checkpoint(SqliteCheckpointMode mode) {
    const int sqliteMode =
        mode == SqliteCheckpointMode::Truncate ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE;
    SqliteCheckpointResult result;
    // The null name covers every attached database. Passive copies what it can without waiting,
    // while Truncate waits through the busy handler and then cuts the log to zero length. Outside
    // WAL mode both counts come back as -1.
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, sqliteMode, &result.logFrames, &result.checkpointedFrames);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        result.busy = true;
        return result;
    }
    if (rc != SQLITE_OK) throw SqliteError(sqlite3_extended_errcode(db_), "checkpoint", sqlite3_errmsg(db_));
    return result;
}

void SqliteDatabase::SetBusyTimeout(int milliseconds) {
    // Zero or less turns waiting off, so a locked database fails at once.
    sqlite3_busy_timeout(db_, milliseconds);
}

void SqliteDatabase::SetCheckpointOnClose(bool enabled) {
    // The sqlite option is worded the other way round, "no checkpoint on close", so enabled passes
    // 0.
    const int rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1, nullptr);
    if (rc != SQLITE_OK) throw SqliteError(rc, "db_config", sqlite3_errmsg(db_));
}

bool SqliteDatabase::IsReadOnly() const {
    // sqlite answers -1 for an unknown database name, hence the comparison with 1 rather than a
    // plain truth test.
    return sqlite3_db_readonly(db_, "main") == 1;
}

bool SqliteDatabase::InTransaction() const {
    // Asks sqlite instead of tracking BEGIN and COMMIT, since some errors, such as a full disk,
    // can make it roll back by itself.
    return sqlite3_get_autocommit(db_) == 0;
}

}  // namespace platform
