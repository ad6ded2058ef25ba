#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SqliteDatabase;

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
    // Opens (creating if needed) the store file at `path`. A corrupt or unreadable file is moved aside
    // to "<path>.corrupt-<n>" together with its -wal/-shm files, the fault is logged, and a fresh store
    // starts in its place. Throws std::runtime_error only when no store can be created there at all
    // (folder not writable, disk full, or the file held locked by another process).
    static std::unique_ptr<SettingsStore> OpenFile(const std::filesystem::path& path);
    // Same code on an in-memory database, for tests and tools.
    static std::unique_ptr<SettingsStore> InMemory();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A missing key, or one holding another kind of value, gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Each returns once its transaction has committed (or the failure has been logged).
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);  // NaN is refused: SQLite would store it as NULL
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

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
    void Write(Run&& run, Describe&& describe);
    void RollBackIfOpen();

    std::string name_;  // the file, or "in-memory", for log lines
    std::unique_ptr<SqliteDatabase> db_;
    // Cached statements; declared after db_ so they are finalized before the connection closes.
    // Getters are logically const: a statement is reset after every use.
    std::unique_ptr<Statements> statements_;
    bool fileBacked_;
};

}  // namespace platform
