#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"

namespace platform {

class SqliteDatabase;

enum class StoredKind { Int, Float, String };

struct StoredEntry {
    std::string key;
    StoredKind kind;
    std::string text;  // the value printed: ints in decimal, floats shortest round-trip, strings as-is

    friend bool operator==(const StoredEntry&, const StoredEntry&) = default;
};

// Why a store cannot serve the game, saying what is wrong and how to fix it.
class SettingsStoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The game's key-value settings and progress, one SQLite table. Every setter is its own committed
// transaction, so whatever a setter acknowledged survives a crash or a killed process. Run-time
// calls never throw: a failed read returns the default, a failed write is logged and dropped.
// Main thread only.
class SettingsStore {
  public:
    // Opens (creating if needed) the store file at `path`, checks every page and index, and proves
    // with a real write that saving works. Only a damaged file (not a database, or failing its
    // check) is replaced: every row that can still be read from it goes into a new file that takes
    // its place only once complete and synced (StoreRepair.h), the damaged file moves aside to
    // "<path>.corrupt-<n>" with its -wal/-shm files, and a notice says how many keys were kept. A log
    // that belongs to another database is moved aside, and an empty folder where a side file
    // belongs is removed, each with a notice. Throws SettingsStoreError, saying what is wrong and
    // how to fix it and leaving every file as it was, when no writable store can be had there: a
    // full disk, a permission fault, a lock held by another process, something other than a regular
    // file at the path. The game cannot save then, so it must not play.
    static std::unique_ptr<SettingsStore> OpenFile(const std::filesystem::path& path);
    // Opens an existing store file for reading only: nothing on disk is created, moved or written, and
    // every setter fails. Throws std::runtime_error naming the file and the fault when it is missing,
    // unreadable or fails the integrity check.
    static std::unique_ptr<SettingsStore> OpenReadOnly(const std::filesystem::path& path);
    // Same code on an in-memory database, for tests and tools.
    static std::unique_ptr<SettingsStore> InMemory();

    // What opening had to tell the player (a damaged file moved aside, keys kept, a side file
    // replaced), in order; each was also logged as an error. Empty after a clean open.
    const std::vector<std::string>& OpenNotices() const { return notices_; }

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A missing key, or one holding another kind of value, gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Each returns once its transaction has committed: true then, and only then. A failure is
    // logged and returns false; the store stays usable for the next call.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);  // NaN is refused: SQLite would store it as NULL
    bool SetString(std::string_view key, std::string_view value);

    // Writes that failed since the store opened (each was logged): the game shows the player that
    // progress was not saved, and the runner exits with its own status.
    std::size_t FailedWrites() const { return failedWrites_; }
    // The log line of the last failed write; empty when none failed.
    const std::string& LastWriteFault() const { return lastWriteFault_; }

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Raised with the key after each write of it (set or delete) has committed, once per write,
    // also when the value is unchanged; DeleteAll raises it for every key it removed. A failed
    // write raises nothing: what listeners read back is always what the store holds.
    Event<std::string_view>& KeyChanged() { return keyChanged_; }

    // Every int, float and string entry, sorted by key (byte order).
    std::vector<StoredEntry> Entries() const;

    // Folds the write-ahead log back into the database file. Setters never do this themselves, so
    // the engine calls it where a pause is invisible: at scene loads and at exit (the destructor too).
    void Checkpoint();

  private:
    struct Statements;
    struct ReadCache;

    SettingsStore(SqliteDatabase db, bool fileBacked, std::string name);
    static std::unique_ptr<SettingsStore> OpenChecked(const std::filesystem::path& path);
    template <typename Run, typename Describe>
    bool Write(Run&& run, Describe&& describe);
    void RollBackIfOpen();
    void Notice(std::string text);
    void WriteFailed(std::string line);

    bool Changed(bool committed, std::string_view key);
    // After a write the cache holds what the store holds: the written value when it committed,
    // what the file then says when it did not (a failed commit may or may not have landed).
    void Remember(bool committed, std::string_view key);
    // Fills the cache from the file (drops it when the file cannot be read).
    void RereadAll();

    std::vector<std::string> notices_;
    std::size_t failedWrites_ = 0;
    std::string lastWriteFault_;
    Event<std::string_view> keyChanged_;

    std::string name_;  // the file, or "in-memory", for log lines
    std::unique_ptr<SqliteDatabase> db_;
    // Cached statements; declared after db_ so they are finalized before the connection closes.
    // Getters are logically const: a statement is reset after every use.
    std::unique_ptr<Statements> statements_;
    // Every row, read once at the open: the getters read this and never the file. Without it (the
    // rows could not be read, or a failed write left a key whose state could not be read back) the
    // getters read the file.
    std::unique_ptr<ReadCache> cache_;
    bool fileBacked_;
};

}  // namespace platform
