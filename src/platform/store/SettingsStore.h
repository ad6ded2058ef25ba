#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"

namespace platform {

class SqliteDatabase;
struct SalvagedRow;

enum class StoredKind { Int, Float, String };

struct StoredEntry {
    std::string key;
    StoredKind kind;
    std::string text;  // the value printed: ints in decimal, floats shortest round-trip, strings as-is

    friend bool operator==(const StoredEntry&, const StoredEntry&) = default;
};

// The game's key-value settings and progress, one SQLite table. Every setter is its own committed
// transaction, so whatever a setter acknowledged survives a crash or a killed process. Run-time
// calls never throw: a failed read returns the default, a failed write is logged and dropped.
// Main thread only.
class SettingsStore {
  public:
    // Opens (creating if needed) the store file at `path`, checks every page and index, and proves
    // with a real write that saving works. A damaged or unreadable file is moved aside to
    // "<path>.corrupt-<n>" together with its -wal/-shm files, every row that can still be read from it
    // is kept in the fresh store that starts in its place, and a notice says how many keys were kept.
    // An empty folder where a side file belongs is removed, with a notice. Throws std::runtime_error,
    // naming the cause, when no writable store can be had there (folder or side file not writable,
    // disk full, the file held locked by another process): the game cannot save, so it must not play.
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

    SettingsStore(SqliteDatabase db, bool fileBacked, std::string name);
    static std::unique_ptr<SettingsStore> OpenChecked(const std::filesystem::path& path);
    template <typename Run, typename Describe>
    bool Write(Run&& run, Describe&& describe);
    void RollBackIfOpen();
    void Notice(std::string text);
    bool Restore(const std::vector<SalvagedRow>& rows);  // false (with a notice) if it failed

    bool Changed(bool committed, std::string_view key);

    std::vector<std::string> notices_;
    Event<std::string_view> keyChanged_;

    std::string name_;  // the file, or "in-memory", for log lines
    std::unique_ptr<SqliteDatabase> db_;
    // Cached statements; declared after db_ so they are finalized before the connection closes.
    // Getters are logically const: a statement is reset after every use.
    std::unique_ptr<Statements> statements_;
    bool fileBacked_;
};

}  // namespace platform
