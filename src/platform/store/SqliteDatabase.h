#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Thin RAII layer over libsqlite3. Every failure surfaces as SqliteError carrying sqlite's own
// message and result code, so callers decide what is fatal. sqlite3.h stays out of this header.
struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteError : public std::runtime_error {
  public:
    SqliteError(int code, const std::string& context, std::string sqliteMessage);

    int Code() const { return code_; }                // extended result code
    int PrimaryCode() const { return code_ & 0xff; }  // SQLITE_CORRUPT, SQLITE_NOTADB, ...
    const std::string& SqliteMessage() const { return sqliteMessage_; }

  private:
    int code_;
    std::string sqliteMessage_;
};

enum class SqliteType { Integer, Real, Text, Blob, Null };

class SqliteStatement {
  public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are 1-based, as in SQL (?1, ?2, ...). Text is copied, so the view may die after the call.
    void BindInt64(int index, std::int64_t value);
    void BindDouble(int index, double value);
    void BindText(int index, std::string_view value);
    void BindNull(int index);

    // True while a row is available; false once the statement has run to completion.
    bool Step();
    // Ready for the next use: ends any read in progress (an unfinished SELECT keeps a read
    // transaction open, which would block checkpoints) and drops the bound values.
    void Reset() noexcept;

    // Columns are 0-based, valid only after Step() returned true.
    SqliteType ColumnType(int column) const;
    std::int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;

    bool Valid() const { return stmt_ != nullptr; }

  private:
    [[noreturn]] void Fail(int code, std::string_view what) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when the scope ends, whichever way it ends.
class SqliteResetGuard {
  public:
    explicit SqliteResetGuard(SqliteStatement& stmt) : stmt_(stmt) {}
    ~SqliteResetGuard() { stmt_.Reset(); }
    SqliteResetGuard(const SqliteResetGuard&) = delete;
    SqliteResetGuard& operator=(const SqliteResetGuard&) = delete;

  private:
    SqliteStatement& stmt_;
};

enum class SqliteCheckpointMode { Passive, Truncate };

struct SqliteCheckpointResult {
    bool busy = false;           // readers or writers kept the checkpoint from completing
    int logFrames = 0;           // frames in the write-ahead log
    int checkpointedFrames = 0;  // frames copied back into the database file
};

class SqliteDatabase {
  public:
    // Opens read-write, creating the file if needed. Throws SqliteError when sqlite cannot open it.
    static SqliteDatabase Open(const std::filesystem::path& path);
    // Opens an existing file for reading only: creates nothing, not even the shared-memory side file,
    // and never writes the database or its log (no checkpoint on close); an existing shared-memory
    // file may be rebuilt. Committed transactions still in the log are seen.
    static SqliteDatabase OpenReadOnly(const std::filesystem::path& path);
    // Reads the database file alone, as it is on disk, ignoring any log beside it: the last way to
    // read a file whose side files are broken.
    static SqliteDatabase OpenFileOnly(const std::filesystem::path& path);
    static SqliteDatabase OpenInMemory();

    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs one or more statements, discarding any rows.
    void Execute(std::string_view sql);
    // Runs a single statement and returns the first column of its first row as text ("" when no row).
    std::string QueryText(std::string_view sql);
    // Every row's first column as text: for checks that report one problem per row.
    std::vector<std::string> QueryColumn(std::string_view sql);
    // longLived hints sqlite that the statement is cached and reused for the whole session.
    SqliteStatement Prepare(std::string_view sql, bool longLived = false);

    SqliteCheckpointResult Checkpoint(SqliteCheckpointMode mode);
    void SetBusyTimeout(int milliseconds);
    // Normally the last connection to close folds the log into the database and deletes it. Turned
    // off, closing leaves both files exactly as they are.
    void SetCheckpointOnClose(bool enabled);
    bool IsReadOnly() const;
    bool InTransaction() const;  // false in autocommit mode, i.e. nothing left uncommitted

  private:
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}
    static SqliteDatabase OpenWith(const std::string& name, int flags, std::string_view displayName);
    void Close() noexcept;

    sqlite3* db_ = nullptr;
};

}  // namespace platform
